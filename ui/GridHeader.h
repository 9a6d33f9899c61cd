#pragma once
// The grid's headers: the fixed row and column.

#include <QHeaderView>

namespace ui {

class TextGrid;

// Paints the fixed row (horizontal) or the fixed column (vertical) as raised cells.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    GridHeader(Qt::Orientation orientation, TextGrid* grid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A press on a row number moves no current cell and selects no row: the
    // selection becomes the current cell alone, in the row the row commands
    // act on.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A heading cut by its section shows whole in a tooltip, as a cell does.
    bool viewportEvent(QEvent* event) override;

private:
    TextGrid* grid_;
};

}  // namespace ui
