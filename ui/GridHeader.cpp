/*
 * A header for a TextGrid's fixed row (horizontal) or fixed column (vertical) that leaves
 * painting, tooltips and the context menu to the grid. Each section index turns into grid
 * coordinates by adding the grid's fixed column or row count, with the other coordinate 0. Left
 * presses and double clicks on the vertical header make the grid select only its current cell
 * before QHeaderView's own handling runs.
 */
#include "ui/GridHeader.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "ui/TextGrid.h"

namespace ui {

GridHeader::GridHeader(Qt::Orientation orientation, TextGrid* grid) : QHeaderView(orientation, grid), grid_(grid) {}

// On a header cell the menu's paste names that fixed cell, which the owner refuses.
void GridHeader::contextMenuEvent(QContextMenuEvent* event) {
    const int section = logicalIndexAt(event->pos());
    // logicalIndexAt gives -1 off every section; the max turns that into section 0. With FixedCols
    // 1, section 2 gives col 3, row 0.
    const int col = orientation() == Qt::Horizontal ? std::max(section, 0) + grid_->FixedCols() : 0;
    const int row = orientation() == Qt::Horizontal ? 0 : std::max(section, 0) + grid_->FixedRows();
    grid_->ShowClipboardMenu(event->globalPos(), col, row);
    event->accept();
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    if (orientation() == Qt::Vertical && event->button() == Qt::LeftButton) grid_->SelectCurrentOnly();
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    if (orientation() == Qt::Vertical && event->button() == Qt::LeftButton) grid_->SelectCurrentOnly();
    QHeaderView::mouseDoubleClickEvent(event);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const int col = orientation() == Qt::Horizontal ? logicalIndex + grid_->FixedCols() : 0;
    const int row = orientation() == Qt::Horizontal ? 0 : logicalIndex + grid_->FixedRows();
    grid_->PaintFixedCell(*painter, *this, col, row, rect);
}

bool GridHeader::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QHeaderView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const bool horizontal = orientation() == Qt::Horizontal;
    const int section = logicalIndexAt(help->pos());
    // Off every section no tooltip is shown.
    if (section >= 0) {
        const int at = sectionViewportPosition(section);
        const QRect rect = horizontal ? QRect(at, 0, sectionSize(section), viewport()->height())
                                      : QRect(0, at, viewport()->width(), sectionSize(section));
        const int col = horizontal ? section + grid_->FixedCols() : 0;
        const int row = horizontal ? 0 : section + grid_->FixedRows();
        // ShowWholeText returns true when it showed a tooltip; otherwise any tooltip showing is
        // hidden and the event is ignored.
        if (grid_->ShowWholeText(*help, col, row, rect, *viewport())) return true;
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

// Past the last section the header shows the grid's background, not its own.
void GridHeader::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    const int sections = count();
    // The far edge of the last section in viewport coordinates; with no sections, end is 0 and the
    // whole viewport gets filled. A last section at 40 with size 20 gives end 60.
    const int end = sections == 0 ? 0 : sectionViewportPosition(sections - 1) + sectionSize(sections - 1);
    const QRect area = viewport()->rect();
    const QRect empty = orientation() == Qt::Horizontal ? QRect(QPoint(end, area.top()), area.bottomRight())
                                                        : QRect(QPoint(area.left(), end), area.bottomRight());
    // When the sections reach the viewport's edge, the rectangle is empty and nothing is painted.
    if (empty.isEmpty()) return;
    // Painted after the base paint, so the fill covers what QHeaderView drew past the last
    // section.
    QPainter painter(viewport());
    painter.fillRect(empty, grid_->BackgroundColour());
}

}  // namespace ui
