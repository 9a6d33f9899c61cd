#pragma once
// "Правка → Реквизиты отчета…": a dialog with the object or project, the
// document's number, and who did and who checked the calculation with their
// dates, for the report's head and signature block; OK makes the change one
// undo step. A line break typed or pasted into a field becomes a blank.

#include "core/ReportSignature.h"

class QWidget;
class TForm1;

namespace ui {

void InstallSignatureCommands(TForm1& form);

// The dialog: edits signature's fields; false when it was cancelled.
bool EditSignature(QWidget* parent, core::ReportSignature& signature);

}  // namespace ui
