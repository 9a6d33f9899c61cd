#include "ui/GridDelegate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>

#include "bridge/QtText.h"
#include "core/ClipboardText.h"
#include "core/NumberText.h"
#include "core/HtmlTable.h"
#include "ui/Controls.h"
#include "ui/EditHistory.h"
#include "ui/TextGrid.h"

namespace ui {

GridDelegate::GridDelegate(TextGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {
    connect(grid->Model(), &QAbstractItemModel::dataChanged, this, &GridDelegate::CellsChanged);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setMaxLength(std::numeric_limits<int>::max());  // cell texts have no length limit
        TakeOneLine(*line);
        editor_ = line;
        edited_ = index;
        before_ = index.data(Qt::EditRole).toString();
        auto* self = const_cast<GridDelegate*>(this);
        connect(line, &QLineEdit::textEdited, self, [self, line] { emit self->commitData(line); });
    }
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Writing the same text back would move the cursor to the end while typing.
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line != nullptr && line->text() == index.data(Qt::EditRole).toString()) return;
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    const bool ours = editor == editor_;
    if (ours) editor_.clear();
    QStyledItemDelegate::destroyEditor(editor, index);
    // A changed text in a number column is kept as entered; an unchanged one
    // (a loaded cell only looked at) keeps its bytes.
    if (ours && edited_.isValid()) {
        const QString typed = edited_.data(Qt::EditRole).toString();
        const QString entered = ToQString(grid_->AsEntered(grid_->Model()->GridCol(edited_), ToU16(typed)));
        if (typed != before_ && entered != typed) grid_->Model()->setData(edited_, entered, Qt::EditRole);
    }
    // What was typed in it is one step.
    if (EditHistory* history = grid_->Model()->History()) history->CloseLoose();
}

// A block of several cells on the clipboard goes to the grid's paste at the
// edited cell, not into the editor.
bool GridDelegate::PastesBlock(QEvent* event) const {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->matches(QKeySequence::Paste) || !grid_->OnPaste || !edited_.isValid()) return false;
    const core::TextBlock block = core::ParseTextBlock(ToU16(QGuiApplication::clipboard()->text()));
    return block.size() > 1 || core::TextBlockWidth(block) > 1;
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (key && object == editor_ && PastesBlock(event)) {
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            const CellModel* model = grid_->Model();
            grid_->OnPaste(model->GridCol(edited_), model->GridRow(edited_));
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress && object == editor_ &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && edited_.isValid()) {
        grid_->Model()->setData(edited_, before_, Qt::EditRole);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::CellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (editor_.isNull() || !edited_.isValid()) return;
    if (edited_.row() < topLeft.row() || edited_.row() > bottomRight.row() || edited_.column() < topLeft.column() ||
        edited_.column() > bottomRight.column())
        return;
    setEditorData(editor_, edited_);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QPalette::ColorGroup group = (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    // The focused cell: the current cell while the grid has the keyboard focus
    // in the active window. It shows the plain colours with a focus mark;
    // every other selected cell shows the highlight.
    const bool focused = index == grid_->currentIndex() && grid_->hasFocus() && grid_->isActiveWindow();
    const bool selected = !focused && (opt.state & QStyle::State_Selected);
    if (!selected) opt.state &= ~QStyle::State_Selected;
    const QColor background = opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);

    QStyle* style = grid_->style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, grid_);
    const CellModel* model = grid_->Model();
    grid_->PaintCell(*painter, model->GridCol(index), model->GridRow(index), opt.rect, background, text);
    if (grid_->MarkOf) {
        const TextGrid::CellMark mark = grid_->MarkOf(model->GridCol(index), model->GridRow(index));
        if (!mark.note.isEmpty() && mark.colour.isValid()) {
            // A corner triangle, as spreadsheets mark a cell with a comment.
            const int size = std::min(7, std::min(opt.rect.width(), opt.rect.height()) / 2);
            const QPoint corner = opt.rect.topRight();
            const QPolygon triangle({corner, corner - QPoint(size, 0), corner + QPoint(0, size)});
            painter->save();
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark.colour);
            painter->drawPolygon(triangle);
            painter->restore();
        }
    }
    if (focused) {
        QStyleOptionFocusRect mark;
        mark.QStyleOption::operator=(opt);
        mark.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
        mark.backgroundColor = background;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, painter, grid_);
    }
}

}  // namespace ui
