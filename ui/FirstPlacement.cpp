/*
 * Moves a just-shown window inside its screen's available area, first cutting its height when the
 * frame is taller.
 */
#include "ui/FirstPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "ui/Desktop.h"

namespace ui {

void PlaceOnFirstShowing(QWidget& window, int minOuterHeight) {
    const QScreen* shown = window.screen();
    if (shown == nullptr) return;
    const QRect available = shown->availableGeometry();
    // The frame's own part: frame 1000x800 around client 990x770 gives 10x30.
    const QSize frame = window.frameGeometry().size() - window.size();
    if (window.frameGeometry().height() > available.height())
        window.resize(window.width(), std::max(minOuterHeight - frame.height(), available.height() - frame.height()));
    const QPoint place = PlaceInside(window.frameGeometry(), available);
    if (place != window.frameGeometry().topLeft()) window.move(place);
}

}  // namespace ui
