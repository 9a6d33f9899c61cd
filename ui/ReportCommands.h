#pragma once
// "Файл → Печать…" (with a preview) and "Файл → Экспорт в PDF…": the report
// (report::PaintReport) of the window's present data.

#include "report/Report.h"

class TForm1;

namespace ui {

// Adds both items to the file menu, before "Выход".
void InstallReportCommands(TForm1& form);

// The report's data from the window: property table, factor texts, the
// list of temperatures, the current file and the separator.
report::ReportData ReportDataOf(TForm1& form);

// Asks for a PDF name and writes the report there; a failure is reported.
void ExportReportPdf(TForm1& form);

}  // namespace ui
