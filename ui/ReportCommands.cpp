#include "ui/ReportCommands.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "bridge/QtText.h"
#include "report/OdtReport.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/TemperaturePage.h"
#include "ui/U_Main.h"

namespace ui {

report::ReportData ReportDataOf(TForm1& form) {
    form.FinishEditing();
    report::ReportOptions options;
    options.source = form.Source();
    options.designCode = form.DesignCode();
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
                  bool (*write)(const std::string&, const report::ReportData&, QString*)) {
    TSaveDialog dialog;
    dialog.Filter = filter;
    dialog.DefaultExt = extension;
    // The current file's name with the report's ending instead of its own,
    // on the files layer's name: a folder or name that is no text in the
    // system's encoding stays the same folder and name.
    std::string fileName;
    if (!CurrentFileName.empty()) {
#ifdef Q_OS_WIN
        const std::size_t folderEnd = CurrentFileName.find_last_of("/\\");
#else
        const std::size_t folderEnd = CurrentFileName.rfind('/');
#endif
        const std::size_t dot = CurrentFileName.rfind('.');
        const bool hasEnding = dot != std::string::npos && (folderEnd == std::string::npos || dot > folderEnd);
        fileName = CurrentFileName.substr(0, hasEnding ? dot : std::string::npos) + '.' + extension.toStdString();
    }
    if (!dialog.Execute(&form, fileName)) return;
    if (!write(fileName, ReportDataOf(form), nullptr))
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
