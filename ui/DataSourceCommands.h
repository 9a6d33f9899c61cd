#pragma once
// "Правка → Источник данных…": a dialog with the document, the table or
// clause, the product form and thickness and a free note; OK makes the
// change one undo step. Also sets up the window's checks on the data
// (TForm1::Checks) and ties them to the third tab.

#include "core/DataSource.h"

class QWidget;
class TForm1;

namespace ui {

void InstallDataSourceCommands(TForm1& form);

// The dialog: edits source's four texts; false when it was cancelled.
bool EditDataSource(QWidget* parent, core::DataSource& source);

}  // namespace ui
