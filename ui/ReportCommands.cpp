#include "ui/ReportCommands.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "bridge/QtText.h"
#include "report/ReportTypes.h"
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

// Asks for a name with the type's ending, the current file's name by default,
// and writes the report there; a failure is reported.
void ExportReport(TForm1& form, const report::ReportType& type) {
    const QString extension = type.ending.mid(1).toString();
    TSaveDialog dialog;
    dialog.Filter = type.filter.toString();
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
    // The name's ending decides the kind, as on the command line: a name
    // typed with another known ending gets that kind, an unknown one none;
    // the open property file is never replaced by its report.
    dialog.Refuse = [](const std::string& chosen, const QString& shown) {
        if (!report::ReportTypeOf(shown)) return report::UnknownReportTypeMessage(shown);
        if (!CurrentFileName.empty() && SameFile(chosen, CurrentFileName))
            return OpenPropertyFileMessage(shown, QStringLiteral("отчет"));
        return QString();
    };
    if (!dialog.Execute(&form, fileName)) return;
    const report::ReportType* chosen = report::ReportTypeOf(dialog.FileName);
    if (!chosen) return;  // refused above
    if (!chosen->write(fileName, ReportDataOf(form), nullptr))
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
    form.NFile->insertAction(form.NExit, print);
    QObject::connect(print, &QAction::triggered, &form, [&form] { RunGuarded([&form] { PrintReport(form); }); });
    // An export item for every kind of report.
    for (const report::ReportType& type : report::ReportTypes()) {
        auto* item = new QAction(type.menuText.toString(), &form);
        item->setObjectName(type.objectName.toString());
        form.NFile->insertAction(form.NExit, item);
        QObject::connect(item, &QAction::triggered, &form,
                         [&form, &type] { RunGuarded([&form, &type] { ExportReport(form, type); }); });
    }
    form.NFile->insertSeparator(form.NExit);
}

}  // namespace ui
