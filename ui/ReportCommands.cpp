#include "ui/ReportCommands.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/QtText.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace ui {

report::ReportData ReportDataOf(TForm1& form) {
    form.FinishEditing();
    return report::MakeReportData(form.sg_prop->Store(), ToU16(form.ed_np->text()), ToU16(form.ed_nm->text()),
                                  form.TS_Temp->Temperatures(),
                                  QFile::decodeName(QByteArray::fromStdString(CurrentFileName)),
                                  form.DecimalSeparator(), QDateTime::currentDateTime());
}

void ExportReportPdf(TForm1& form) {
    TSaveDialog dialog;
    dialog.Filter = QStringLiteral("PDF (*.pdf)");
    dialog.DefaultExt = QStringLiteral("pdf");
    if (!CurrentFileName.empty()) {
        const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(CurrentFileName)));
        dialog.FileName = file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".pdf");
    }
    if (!dialog.Execute(&form)) return;
    if (!report::WriteReportPdf(dialog.FileName, ReportDataOf(form)))
        ShowMessage(QStringLiteral("Не удалось записать файл ") + dialog.FileName);
}

namespace {

void PrintReport(TForm1& form) {
    const report::ReportData data = ReportDataOf(form);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, &form);
    preview.setWindowTitle(QStringLiteral("Печать"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &form,
                     [&data](QPrinter* target) { RunGuarded([&] { report::PaintReport(*target, data); }); });
    preview.exec();
}

}  // namespace

void InstallReportCommands(TForm1& form) {
    auto* print = new QAction(QStringLiteral("Пе&чать…"), &form);
    print->setObjectName(QStringLiteral("NPrint"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    auto* pdf = new QAction(QStringLiteral("&Экспорт в PDF…"), &form);
    pdf->setObjectName(QStringLiteral("NPdf"));
    form.NFile->insertAction(form.NExit, print);
    form.NFile->insertAction(form.NExit, pdf);
    form.NFile->insertSeparator(form.NExit);
    QObject::connect(print, &QAction::triggered, &form, [&form] { RunGuarded([&form] { PrintReport(form); }); });
    QObject::connect(pdf, &QAction::triggered, &form, [&form] { RunGuarded([&form] { ExportReportPdf(form); }); });
}

}  // namespace ui
