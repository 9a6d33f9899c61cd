#pragma once
// "Файл → Печать…" (with a preview), "Файл → Экспорт в PDF…" and
// "Файл → Экспорт в ODT…": the report (report::PaintReport,
// report::WriteReportOdt) of the window's present data.

#include "report/Report.h"

class TForm1;

namespace ui {

// Adds the three items to the file menu, before "Выход".
void InstallReportCommands(TForm1& form);

// The report's data from the window: property table, factor texts, the
// list of temperatures, the current file, the separator, the data source
// and the units chosen on the third tab.
report::ReportData ReportDataOf(TForm1& form);

// Asks for a PDF name and writes the report there; a failure is reported.
void ExportReportPdf(TForm1& form);
// The same as an OpenDocument text.
void ExportReportOdt(TForm1& form);

}  // namespace ui
