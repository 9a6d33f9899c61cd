/*
 * Provides the dialog that edits the data source's four texts and installs the edit command. The
 * installer also creates the window's DataChecker and connects it to the temperature page. That
 * page is both told when the result changes and given a getter that computes it on demand.
 */
#include "ui/DataSourceCommands.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

#include "bridge/QtText.h"
#include "ui/Controls.h"
#include "ui/DataChecker.h"
#include "ui/FormDialog.h"
#include "ui/Messages.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace ui {

// The source is written back only on OK. After a cancel it is left as it was.
bool EditDataSource(QWidget* parent, core::DataSource& source) {
    FormDialog dialog(parent, QStringLiteral("DataSourceDialog"), QStringLiteral("Источник данных"));
    QLineEdit* document =
        dialog.Line("ed_document", QStringLiteral("Документ:"), source.document, QStringLiteral("ГОСТ 34233.1-2017"));
    QLineEdit* clause =
        dialog.Line("ed_clause", QStringLiteral("Таблица или пункт:"), source.clause, QStringLiteral("табл. Б.2"));
    QLineEdit* product = dialog.Line("ed_product", QStringLiteral("Полуфабрикат и толщина:"), source.product,
                                     QStringLiteral("лист, 4–20 мм"));
    // A line break entered into a one-line field is a blank, as the file keeps it.
    for (QLineEdit* edit : {document, clause, product}) TakeOneLine(*edit);
    // The note is a multi-line field, unlike the three others, so its line breaks are kept.
    auto* note = new QPlainTextEdit(ToQString(source.note), &dialog.Dialog());
    note->setObjectName(QStringLiteral("ed_note"));
    note->setTabChangesFocus(true);
    note->setFixedHeight(70);
    dialog.Form().addRow(QStringLiteral("Примечание:"), note);
    if (!dialog.Run()) return false;
    source.document = ToU16(document->text());
    source.clause = ToU16(clause->text());
    source.product = ToU16(product->text());
    source.note = ToU16(note->toPlainText());
    return true;
}

void InstallDataSourceCommands(TForm1& form) {
    // The checker is the form's child, so it is destroyed with the form that its callbacks hold by
    // reference.
    form.Checks = new DataChecker(
        *form.sg_prop, [&form]() -> const core::DataSource& { return form.Source(); },
        [&form] { return form.DecimalSeparator(); }, &form);
    QObject::connect(form.Checks, &DataChecker::Changed, form.TS_Temp, &TemperaturePage::InvalidateList);
    form.TS_Temp->SetChecks([&form]() -> const DataChecker::Result& { return form.Checks->Current(); });

    auto* action = new QAction(QStringLiteral("&Источник данных…"), &form);
    action->setObjectName(QStringLiteral("NSource"));
    form.NEdit->addSeparator();
    form.NEdit->addAction(action);
    QObject::connect(action, &QAction::triggered, &form, [&form] {
        RunGuarded([&form] {
            // This runs before the source is copied, so whatever FinishEditing settles is in place
            // first.
            form.sg_prop->FinishEditing();
            // The command works on a copy. SetSource is called only when the dialog is accepted.
            core::DataSource source = form.Source();
            if (EditDataSource(&form, source)) form.SetSource(std::move(source));
        });
    });
}

}  // namespace ui
