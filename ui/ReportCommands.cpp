#include "ui/ReportCommands.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMetaObject>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

#include <algorithm>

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
    options.unsavedChanges = form.Modified();
    options.signature = form.Signature();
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
    const report::ReportData data = ReportDataOf(form);
    bool written = false;
    try {
        ReportProgressDialog progress(&form);
        written = chosen->write(fileName, data, nullptr, progress.Progress());
    } catch (const report::ReportCancelled&) {
        return;  // nothing was written: an earlier file stays as it was
    }
    if (!written) ShowMessage(QStringLiteral("Не удалось записать файл ") + dialog.FileName);
}

ReportProgressDialog::ReportProgressDialog(QWidget* parent) : dialog_(new QProgressDialog(parent)) {
    dialog_->setObjectName(QStringLiteral("ReportProgress"));
    dialog_->setWindowTitle(QStringLiteral("Интерполирование"));
    dialog_->setLabelText(QStringLiteral("Отчет готовится…"));
    dialog_->setCancelButtonText(QStringLiteral("Отмена"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(kShowAfterMs);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setRange(0, kSteps);
    dialog_->setValue(0);
}

ReportProgressDialog::~ReportProgressDialog() { delete dialog_; }

report::ReportProgress ReportProgressDialog::Progress() {
    return [this](long long done, long long total) {
        // Per mille: setValue lets the dialog paint and take the click on "Отмена".
        dialog_->setValue(static_cast<int>(done * kSteps / std::max(total, 1LL)));
        return !dialog_->wasCanceled();
    };
}

void ConnectReportPreview(QPrintPreviewDialog& preview, const report::ReportData& data, QWidget* parent) {
    // Each time the preview paints its pages (also after a change of page
    // setup); a cancel closes it.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&data, &preview, parent](QPrinter* target) {
                         RunGuarded([&] {
                             try {
                                 ReportProgressDialog progress(parent);
                                 report::PaintReport(*target, data, progress.Progress());
                             } catch (const report::ReportCancelled&) {
                                 // The preview paints before it shows: it closes once it is up.
                                 QMetaObject::invokeMethod(&preview, &QDialog::reject, Qt::QueuedConnection);
                             }
                         });
                     });
}

namespace {

void PrintReport(TForm1& form) {
    const report::ReportData data = ReportDataOf(form);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, &form);
    preview.setWindowTitle(QStringLiteral("Печать"));
    ConnectReportPreview(preview, data, &form);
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
