#pragma once
// The grid's model: a thin table model over a core::CellStore, with the
// fixed row and column left to the view's headers (see TextGrid.h for the
// coordinates and the ways program code writes cells).

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <string>

#include "core/CellStore.h"
#include "ui/EditHistory.h"

namespace ui {

class TextGrid;

class CellModel : public QAbstractTableModel, public ReplayGroup {
    Q_OBJECT
public:
    CellModel(int colCount, int rowCount, QObject* parent = nullptr);
    ~CellModel() override;

    const core::CellStore& Store() const { return store_; }

    // Data rows and columns only: the fixed ones are the headers. Not
    // TextGrid::RowCount / ColCount, which count the fixed ones too.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The view's cell editor writes here; program code uses the grid's writes.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Grid coordinates of a model index and back (invalid for a fixed cell).
    int GridCol(const QModelIndex& index) const { return index.column() + store_.FixedCols(); }
    int GridRow(const QModelIndex& index) const { return index.row() + store_.FixedRows(); }
    QModelIndex IndexOf(int col, int row) const;

    // Reports the writes of an open batch now: before a modal box, so that
    // the grid behind it shows them.
    void ReportPending() {
        if (batchDepth_ > 0) RefreshAll();
    }

    // Store changes are recorded in history (nullptr: not recorded).
    void SetHistory(EditHistory* history);
    EditHistory* History() const { return history_; }
    // Inside a batch: the rows 1 .. RowCount - 1 are about to be written anew
    // (a load); their old texts are kept by handle until the batch ends.
    void RewriteRows();
    // Runs work on the store outside the history (undo, redo), then refreshes.
    void Replay(const std::function<void(core::CellStore&)>& work);
    // Around the replay of one step: the view is refreshed once, at the end.
    void BeginReplay() override { BeginBatch(); }
    void EndReplay() override { EndBatch(); }

private:
    class Journal;
    // The grid writes cells and counts; everyone else goes through the grid.
    friend class TextGrid;

    void SetCell(int col, int row, std::u16string text);
    void SetColCount(int count);
    void SetRowCount(int count);
    // Counts and fixed counts as given, as a reset when the fixed ones change.
    void RestoreCounts(int colCount, int rowCount, int fixedCols, int fixedRows);
    // Inside a batch cells are written straight to the store; every change is
    // reported by one refresh when the outermost batch ends.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    void RefreshAll();

    core::CellStore store_;
    int batchDepth_ = 0;
    EditHistory* history_ = nullptr;
    std::unique_ptr<Journal> journal_;
};

}  // namespace ui
