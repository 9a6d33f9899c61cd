#include "ui/ReportCommands.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "report/OdtReport.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/QtText.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace ui {

report::ReportData ReportDataOf(TForm1& form) {
    form.FinishEditing();
    report::ReportOptions options;
    options.source = form.Source();
    options.kgf = form.TS_Temp->Kgf();
    options.nativeFileName = CurrentFileName;
    return report::MakeReportData(form.sg_prop->Store(), ToU16(form.ed_np->text()), ToU16(form.ed_nm->text()),
                                  form.TS_Temp->Temperatures(), FromNativePath(CurrentFileName),
                                  form.DecimalSeparator(), QDateTime::currentDateTime(), options);
}

namespace {

// Asks for a name with the given ending, the current file's name by default,
// and writes the report there with write; a failure is reported.
void ExportReport(TForm1& form, const QString& filter, const QString& extension,
                  bool (*write)(const QString&, const report::ReportData&, QString*)) {
    TSaveDialog dialog;
    dialog.Filter = filter;
    dialog.DefaultExt = extension;
    if (!CurrentFileName.empty()) {
        const QFileInfo file(FromNativePath(CurrentFileName));
        dialog.FileName = file.path() + QLatin1Char('/') + file.completeBaseName() + QLatin1Char('.') + extension;
    }
    if (!dialog.Execute(&form)) return;
    if (!write(dialog.FileName, ReportDataOf(form), nullptr))
        ShowMessage(QStringLiteral("Не удалось записать файл ") + dialog.FileName);
}

}  // namespace

void ExportReportPdf(TForm1& form) {
    ExportReport(form, QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"), &report::WriteReportPdf);
}

void ExportReportOdt(TForm1& form) {
    ExportReport(form, QStringLiteral("OpenDocument (*.odt)"), QStringLiteral("odt"), &report::WriteReportOdt);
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
    auto* odt = new QAction(QStringLiteral("Экспорт в &ODT…"), &form);
    odt->setObjectName(QStringLiteral("NOdt"));
    form.NFile->insertAction(form.NExit, print);
    form.NFile->insertAction(form.NExit, pdf);
    form.NFile->insertAction(form.NExit, odt);
    form.NFile->insertSeparator(form.NExit);
    QObject::connect(print, &QAction::triggered, &form, [&form] { RunGuarded([&form] { PrintReport(form); }); });
    QObject::connect(pdf, &QAction::triggered, &form, [&form] { RunGuarded([&form] { ExportReportPdf(form); }); });
    QObject::connect(odt, &QAction::triggered, &form, [&form] { RunGuarded([&form] { ExportReportOdt(form); }); });
}

}  // namespace ui
