/*
 * Edits a copy of the window's report signature in a six-line dialog. The fields are written back
 * through the pointers from core::SignatureFields only on OK. The menu command commits any pending
 * cell edit, takes the copy, and passes it to SetSignature only when the dialog returns true.
 */
#include "ui/SignatureCommands.h"

#include <QAction>
#include <QMenu>

#include <array>

#include "ui/FormDialog.h"
#include "ui/Messages.h"
#include "bridge/QtText.h"
#include "ui/U_Main.h"

namespace ui {

bool EditSignature(QWidget* parent, core::ReportSignature& signature) {
    FormDialog dialog(parent, QStringLiteral("SignatureDialog"), QStringLiteral("Реквизиты отчета"));
    // The fields in file order: name, label, hint.
    struct Field {
        const char* name;
        QString label;
        QString hint;
    };
    // Row i must describe the same field as texts[i], because both arrays are walked with one
    // index.
    const std::array<Field, core::kSignatureFields> fields = {{
        {"ed_object", QStringLiteral("Объект (проект):"), QStringLiteral("Сосуд В-1, проект 123")},
        {"ed_number", QStringLiteral("Номер документа:"), QStringLiteral("РР-123-01")},
        {"ed_performed", QStringLiteral("Выполнил:"), QStringLiteral("Фамилия И. О.")},
        {"ed_performed_date", QStringLiteral("Дата:"), QStringLiteral("дд.мм.гггг")},
        {"ed_checked", QStringLiteral("Проверил:"), QStringLiteral("Фамилия И. О.")},
        {"ed_checked_date", QStringLiteral("Дата:"), QStringLiteral("дд.мм.гггг")},
    }};
    // Each entry points into signature, so writing through it changes the caller's object.
    const auto texts = core::SignatureFields(signature);
    std::array<QLineEdit*, core::kSignatureFields> edits{};
    for (std::size_t i = 0; i < fields.size(); ++i)
        edits[i] = dialog.Line(fields[i].name, fields[i].label, *texts[i], fields[i].hint);
    // On cancel nothing is written, and signature keeps its old texts.
    if (!dialog.Run()) return false;
    for (std::size_t i = 0; i < fields.size(); ++i) *texts[i] = core::OneLine(ToU16(edits[i]->text()));
    return true;
}

void InstallSignatureCommands(TForm1& form) {
    auto* action = new QAction(QStringLiteral("&Реквизиты отчета…"), &form);
    action->setObjectName(QStringLiteral("NSignature"));
    form.NEdit->addAction(action);
    QObject::connect(action, &QAction::triggered, &form, [&form] {
        RunGuarded([&form] {
            // Commits a cell still being typed, so Signature and the resulting undo step see the
            // finished edit.
            form.FinishEditing();
            core::ReportSignature signature = form.Signature();
            // Only an accepted dialog reaches the form; a cancelled one leaves it unchanged.
            if (EditSignature(&form, signature)) form.SetSignature(std::move(signature));
        });
    });
}

}  // namespace ui
