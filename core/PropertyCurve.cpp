/*
 * Builds a temperature-ordered curve of yield and tensile figures from the table's complete rows,
 * and answers what the figures are at any temperature. The constructor gathers the rows that have
 * all three numbers, sorts them, and merges rows that share a temperature into one node. counts_
 * runs parallel to nodes_ and holds how many rows each node stands for; conflictRow marks the
 * first later row whose values differ. Incomplete rows are all counted in skippedCount_, but only
 * the first kSkippedRowsKept are kept, in row order, each with a reason. UpdateRow keeps nodes,
 * counts and skipped rows in step after one row changes, given that row's old numbers and the
 * table's new ones. At reads a node, or interpolates between two neighbouring nodes.
 */
#include "core/PropertyCurve.h"

#include <algorithm>

#include "core/AllowableStress.h"
#include "core/Interpolation.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace core {

namespace {

namespace pt = property_table;

// Why a cell of a skipped row gives no number (its state as ReadTableNumbers found it).
std::u16string NoNumberWhy(const std::u16string& text, int col, CellNumber state) {
    // A cell whose number lies beyond the range gets its own wording; every other state takes the
    // shared reason from NoNumberReason.
    if (state == CellNumber::OutOfRange)
        return std::u16string(pt::Heading(col)) + u": " + pt::Quoted(text) + u" вне диапазона чисел";
    return NoNumberReason(text, col);
}

bool Complete(const RowNumbers& n) { return n.HasTemperature() && n.HasYield() && n.HasTensile(); }

// A row left out of the curve, with why.
SkippedRow SkipOf(const CellStore& table, const RowNumbers& n) {
    // The reason names the first of temperature, yield and tensile that has no number, so only one
    // cell is quoted per row.
    if (n.Blank()) return {n.row, u"пустая строка"};
    // Why: the first cell that is no number, quoted from its text.
    const int col = !n.HasTemperature() ? pt::kTemperatureColumn
                    : !n.HasYield()     ? pt::kYieldColumn
                                        : pt::kTensileColumn;
    const CellNumber state = col == pt::kTemperatureColumn ? n.temperatureState
                             : col == pt::kYieldColumn     ? n.yieldState
                                                           : n.tensileState;
    return {n.row, NoNumberWhy(table.InTable(col, n.row), col, state)};
}

}  // namespace

// Delegates after reading every row's numbers, so the incremental updates below can start from the
// same TableNumbers.
PropertyCurve::PropertyCurve(const CellStore& table) : PropertyCurve(table, ReadTableNumbers(table)) {}

PropertyCurve::PropertyCurve(const CellStore& table, const TableNumbers& numbers) {
    // The rows with all three numbers, as nodes; those at one temperature
    // are joined below, in place.
    std::vector<CurveNode>& points = nodes_;
    points.reserve(static_cast<std::size_t>(std::count_if(numbers.rows.begin(), numbers.rows.end(), Complete)));
    for (const RowNumbers& n : numbers.rows) {
        if (Complete(n)) {
            points.push_back({n.temperature, n.yield, n.tensile, n.row, 0});
            continue;
        }
        // Rows arrive in table order, so skipped_ stays sorted by row; the lower_bound in
        // UpdateSkipped depends on that.
        if (++skippedCount_ <= kSkippedRowsKept) skipped_.push_back(SkipOf(table, n));
    }
    const auto byTemperature = [](const CurveNode& a, const CurveNode& b) { return a.temperature < b.temperature; };
    // One sort; rows at the same temperature keep their table order. A table
    // typed in temperature order (the usual one) needs none.
    if (!std::is_sorted(points.begin(), points.end(), byTemperature))
        std::stable_sort(points.begin(), points.end(), byTemperature);
    // Each temperature keeps its first row; a later row of other values there is its conflict.
    std::size_t kept = 0;
    // Compaction in place: kept is the write index and counts_ grows with it. For example, rows at
    // 20, 20 and 100 degrees with yields 200, 210 and 190 give two nodes; the node at 20 has
    // counts 2 and conflictRow set to the second row.
    counts_.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CurveNode p = points[i];
        if (kept > 0 && points[kept - 1].temperature == p.temperature) {
            CurveNode& node = points[kept - 1];
            if (node.conflictRow == 0 && (node.yield != p.yield || node.tensile != p.tensile)) node.conflictRow = p.row;
            ++counts_.back();
            continue;
        }
        points[kept++] = p;
        counts_.push_back(1);
    }
    points.resize(kept);
}

std::size_t PropertyCurve::Find(double temperature) const {
    return static_cast<std::size_t>(std::lower_bound(nodes_.begin(), nodes_.end(), temperature,
                                                     [](const CurveNode& n, double t) { return n.temperature < t; }) -
                                    nodes_.begin());
}

// Recomputes one node from the current numbers: the first complete row at its temperature becomes
// the node, and the first later row with other values becomes its conflict. This scans the whole
// table.
void PropertyCurve::Rescan(const TableNumbers& numbers, std::size_t i) {
    CurveNode& node = nodes_[i];
    int count = 0;
    node.conflictRow = 0;
    for (const RowNumbers& n : numbers.rows) {
        if (!Complete(n) || n.temperature != node.temperature) continue;
        if (count++ == 0) {
            node = {n.temperature, n.yield, n.tensile, n.row, 0};
        } else if (node.conflictRow == 0 && (node.yield != n.yield || node.tensile != n.tensile)) {
            node.conflictRow = n.row;
        }
    }
    counts_[i] = count;
}

// numbers already holds the new state, so Rescan no longer sees the changed row at its old
// temperature. before must have been a complete row, so that Find lands on its node.
void PropertyCurve::Remove(const TableNumbers& numbers, const RowNumbers& before) {
    const std::size_t i = Find(before.temperature);
    const auto at = static_cast<std::ptrdiff_t>(i);
    if (--counts_[i] == 0) {
        nodes_.erase(nodes_.begin() + at);
        counts_.erase(counts_.begin() + at);
        return;
    }
    // Another row of the same values after the first, not the conflict: the node stays as it is.
    if (nodes_[i].row == before.row || nodes_[i].conflictRow == before.row) Rescan(numbers, i);
}

// When the node is new, it is inserted at its sorted place with a count of 1.
void PropertyCurve::Add(const TableNumbers& numbers, const RowNumbers& now) {
    const std::size_t i = Find(now.temperature);
    if (i == nodes_.size() || nodes_[i].temperature != now.temperature) {
        const auto at = static_cast<std::ptrdiff_t>(i);
        nodes_.insert(nodes_.begin() + at, {now.temperature, now.yield, now.tensile, now.row, 0});
        counts_.insert(counts_.begin() + at, 1);
        return;
    }
    CurveNode& node = nodes_[i];
    if (now.row < node.row) {
        // Rescan recounts the rows, the new one included, so the count is not incremented here.
        Rescan(numbers, i);  // a new first row: the conflict is found against its values
        return;
    }
    ++counts_[i];
    // Only an earlier differing row replaces the conflict, so conflictRow stays the first such row
    // in table order.
    if ((node.yield != now.yield || node.tensile != now.tensile) &&
        (node.conflictRow == 0 || now.row < node.conflictRow))
        node.conflictRow = now.row;
}

void PropertyCurve::UpdateSkipped(const CellStore& table, const TableNumbers& numbers, int row, bool wasSkipped,
                                  bool isSkipped) {
    if (isSkipped && !wasSkipped) ++skippedCount_;
    if (wasSkipped && !isSkipped) --skippedCount_;
    // Only the rows kept by name are looked at.
    const auto byRow = [](const SkippedRow& s, int r) { return s.row < r; };
    // Any old entry for the row is dropped first, so a row that stays skipped is re-inserted with
    // a fresh reason.
    auto it = std::lower_bound(skipped_.begin(), skipped_.end(), row, byRow);
    if (it != skipped_.end() && it->row == row) it = skipped_.erase(it);
    const RowNumbers& now = numbers.rows[static_cast<std::size_t>(row - 1)];
    // A skipped row beyond the last kept one is only counted while the list is full, which keeps
    // skipped_ the lowest-numbered skipped rows.
    if (isSkipped && (it != skipped_.end() || skipped_.size() < kSkippedRowsKept))
        skipped_.insert(it, SkipOf(table, now));
    if (skipped_.size() > kSkippedRowsKept) skipped_.pop_back();
    // One place fell free: the next skipped row after the last kept one fills it.
    if (skipped_.size() < kSkippedRowsKept && skipped_.size() < skippedCount_) {
        // rows[i] is row i + 1, so starting at the last kept row's number begins the search just
        // after it.
        const std::size_t from = skipped_.empty() ? 0 : static_cast<std::size_t>(skipped_.back().row);
        for (std::size_t i = from; i < numbers.rows.size(); ++i) {
            if (Complete(numbers.rows[i])) continue;
            skipped_.push_back(SkipOf(table, numbers.rows[i]));
            break;
        }
    }
}

void PropertyCurve::UpdateRow(const CellStore& table, const TableNumbers& numbers, const RowNumbers& before,
                              std::vector<double>& touched) {
    // before.row is 1-based, and now is the same row as it reads after the edit.
    const RowNumbers& now = numbers.rows[static_cast<std::size_t>(before.row - 1)];
    const bool was = Complete(before);
    const bool is = Complete(now);
    if (!was || !is) UpdateSkipped(table, numbers, before.row, !was, !is);
    if (was && is && before.temperature == now.temperature) {
        const std::size_t i = Find(now.temperature);
        CurveNode& node = nodes_[i];
        // A lone row is its node, so its values are copied directly. With other rows there, the
        // edit may add or remove a conflict, or change the first row's values, so Rescan is used.
        if (counts_[i] == 1) {
            node.yield = now.yield;
            node.tensile = now.tensile;
        } else {
            Rescan(numbers, i);
        }
        // touched collects every temperature whose figures may have changed, including both the
        // old and the new temperature when a row moves.
        touched.push_back(now.temperature);
        return;
    }
    if (was) {
        Remove(numbers, before);
        touched.push_back(before.temperature);
    }
    if (is) {
        Add(numbers, now);
        touched.push_back(now.temperature);
    }
}

PointFigures PropertyCurve::At(double temperature) const {
    PointFigures out;
    const auto it = std::lower_bound(nodes_.begin(), nodes_.end(), temperature,
                                     [](const CurveNode& n, double t) { return n.temperature < t; });
    const auto conflict = [&out](const CurveNode& n) {
        out.status = FigureStatus::Conflict;
        out.lowerRow = n.row;
        out.upperRow = n.conflictRow;
        return out;
    };
    if (it != nodes_.end() && it->temperature == temperature) {
        if (it->conflictRow != 0) return conflict(*it);
        out.status = FigureStatus::AtRow;
        out.yield = it->yield;
        out.tensile = it->tensile;
        out.lowerRow = out.upperRow = it->row;
        return out;
    }
    if (it == nodes_.begin() || it == nodes_.end()) return out;  // OutOfRange
    const CurveNode& lo = *(it - 1);
    const CurveNode& hi = *it;
    // A conflict on either neighbour refuses interpolation, since the line between them is not
    // defined.
    if (lo.conflictRow != 0) return conflict(lo);
    if (hi.conflictRow != 0) return conflict(hi);
    // lo.temperature < temperature < hi.temperature: the strict bounds under
    // which "Интерполировать" computes, with lo as its first row.
    out.status = FigureStatus::Interpolated;
    // For nodes at 20 and 100 degrees with yields 200 and 180, a temperature of 50 gives 180 + 20
    // * 50 / 80 = 192.5. InterpolateValue rounds the result to hundredths and may throw EOverflow.
    out.yield = InterpolateValue(lo.temperature, hi.temperature, temperature, lo.yield, hi.yield);
    out.tensile = InterpolateValue(lo.temperature, hi.temperature, temperature, lo.tensile, hi.tensile);
    out.lowerRow = lo.row;
    out.upperRow = hi.row;
    return out;
}

std::u16string SkippedRowsNote(const std::vector<SkippedRow>& skipped, std::size_t count, std::size_t maxListed) {
    if (skipped.empty()) return {};
    // count is at least the number of listed rows. With 3 rows kept, a count of 12 and maxListed
    // 2, the note lists two rows, then "и ещё 10".
    count = std::max(count, skipped.size());
    std::u16string note = count == 1 ? u"Пропущена строка " : u"Пропущены строки ";
    const std::size_t listed = std::min(skipped.size(), maxListed);
    for (std::size_t i = 0; i < listed; ++i) {
        if (i > 0) note += u"; ";
        note += IntToStr(skipped[i].row) + u" (" + skipped[i].reason + u")";
    }
    if (listed < count) note += u" и ещё " + IntToStr(static_cast<std::int32_t>(count - listed));
    return note;
}

}  // namespace core
