#pragma once
// "Файл → Печать…" (with a preview) and an export item for each kind of
// report (report/ReportTypes.h: "Экспорт в PDF…", "Экспорт в ODT…"): the
// report of the window's present data.

#include "report/Report.h"
#include "report/ReportTypes.h"

class QPrintPreviewDialog;
class QProgressDialog;
class QWidget;
class TForm1;

namespace ui {

// The progress of a report being made: a dialog with "Отмена" that shows
// itself only when the report takes longer than about a second.
class ReportProgressDialog {
public:
    static constexpr int kShowAfterMs = 1000;
    static constexpr int kSteps = 1000;

    explicit ReportProgressDialog(QWidget* parent);
    ~ReportProgressDialog();
    ReportProgressDialog(const ReportProgressDialog&) = delete;
    ReportProgressDialog& operator=(const ReportProgressDialog&) = delete;

    // What the report tells; false once "Отмена" was pressed.
    report::ReportProgress Progress();

private:
    QProgressDialog* dialog_;
};

// Paints data's pages each time preview asks, with the progress dialog over
// parent; a cancel closes the preview. data must outlive the preview.
void ConnectReportPreview(QPrintPreviewDialog& preview, const report::ReportData& data, QWidget* parent);

// Adds the three items to the file menu, before "Выход".
void InstallReportCommands(TForm1& form);

// The report's data from the window: property table, factor texts, the
// list of temperatures, the current file, the separator, the data source
// and the units chosen on the third tab.
report::ReportData ReportDataOf(TForm1& form);

// Asks for a name of the type's ending and writes the report there, with the
// progress dialog; a failure is reported, a cancel writes nothing.
void ExportReport(TForm1& form, const report::ReportType& type);

}  // namespace ui
