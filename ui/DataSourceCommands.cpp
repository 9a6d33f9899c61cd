#include "ui/DataSourceCommands.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "bridge/QtText.h"
#include "ui/DataChecker.h"
#include "ui/Messages.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace ui {

bool EditDataSource(QWidget* parent, core::DataSource& source) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DataSourceDialog"));
    dialog.setWindowTitle(QStringLiteral("Источник данных"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto line = [&](const char* name, const QString& label, const std::u16string& text, const QString& hint) {
        auto* edit = new QLineEdit(ToQString(text), &dialog);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(hint);
        edit->setMinimumWidth(320);
        form->addRow(label, edit);
        return edit;
    };
    QLineEdit* document =
        line("ed_document", QStringLiteral("Документ:"), source.document, QStringLiteral("ГОСТ 34233.1-2017"));
    QLineEdit* clause =
        line("ed_clause", QStringLiteral("Таблица или пункт:"), source.clause, QStringLiteral("табл. Б.2"));
    QLineEdit* product =
        line("ed_product", QStringLiteral("Полуфабрикат и толщина:"), source.product, QStringLiteral("лист, 4–20 мм"));
    auto* note = new QPlainTextEdit(ToQString(source.note), &dialog);
    note->setObjectName(QStringLiteral("ed_note"));
    note->setTabChangesFocus(true);
    note->setFixedHeight(70);
    form->addRow(QStringLiteral("Примечание:"), note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return false;
    source.document = ToU16(document->text());
    source.clause = ToU16(clause->text());
    source.product = ToU16(product->text());
    source.note = ToU16(note->toPlainText());
    return true;
}

void InstallDataSourceCommands(TForm1& form) {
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
            form.sg_prop->FinishEditing();
            core::DataSource source = form.Source();
            if (EditDataSource(&form, source)) form.SetSource(std::move(source));
        });
    });
}

}  // namespace ui
