#pragma once
// "Файл → Печать…" (with a preview) and an export item for each kind of
// report (report/ReportTypes.h: "Экспорт в PDF…", "Экспорт в ODT…"): the
// report of the window's present data.

#include "report/Report.h"
#include "report/ReportTypes.h"

class TForm1;

namespace ui {

// Adds the three items to the file menu, before "Выход".
void InstallReportCommands(TForm1& form);

// The report's data from the window: property table, factor texts, the
// list of temperatures, the current file, the separator, the data source
// and the units chosen on the third tab.
report::ReportData ReportDataOf(TForm1& form);

// Asks for a name of the type's ending and writes the report there; a failure is reported.
void ExportReport(TForm1& form, const report::ReportType& type);

}  // namespace ui
