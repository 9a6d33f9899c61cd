#include "ui/HistoryActions.h"

#include <QAction>

#include "ui/EditHistory.h"

namespace ui {

namespace {

void Caption(QAction& action, const QString& caption, const QString& step) {
    action.setText(step.isNull() ? caption : caption + QStringLiteral(": ") + step);
    action.setEnabled(!step.isNull());
}

}  // namespace

void FollowHistory(QAction& undo, QAction& redo, EditHistory& history) {
    const auto show = [&undo, &redo, &history] {
        Caption(undo, QStringLiteral("&Отменить"), history.UndoName());
        Caption(redo, QStringLiteral("По&вторить"), history.RedoName());
    };
    // The items are the context: the connection ends with either of them.
    QObject::connect(&history, &EditHistory::StepsChanged, &undo, show);
    show();
}

}  // namespace ui
