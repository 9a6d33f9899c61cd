#pragma once
// The menu's items "Отменить" and "Повторить" follow the history through its
// signal: each names the step it would take ("Отменить: вставка",
// "Повторить: интерполирование") and is disabled when there is none.

class QAction;

namespace ui {

class EditHistory;

// Captions the items now and after every change of the history's steps.
void FollowHistory(QAction& undo, QAction& redo, EditHistory& history);

}  // namespace ui
