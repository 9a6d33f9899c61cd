/*
 * Keeps a table's data warnings current without rechecking every row on each edit. Rebuild parses
 * all rows, builds the property curve and caches hints per row, per curve temperature and per
 * marked row, plus counts of rows by kgf side. Update reparses only a row range and refreshes just
 * the caches the changed rows or temperatures reach. It falls back to Rebuild above
 * kMostRowsUpdated rows, and it needs an earlier Rebuild for its separator and row count. Both end
 * in Assemble, which joins the caches in a fixed order into warnings_.
 */
#include "core/CheckedTable.h"

#include <algorithm>

#include "core/PropertyTable.h"

namespace core {

namespace {

namespace pt = property_table;

bool Complete(const RowNumbers& n) { return n.HasTemperature() && n.HasYield() && n.HasTensile(); }

RowNumbers ParseRow(const CellStore& table, int r) {
    // InTable reads cells beyond the counts as empty, so text kept out of sight never enters the
    // checks.
    const ParsedCell t = ParseCell(table.InTable(pt::kTemperatureColumn, r));
    const ParsedCell y = ParseCell(table.InTable(pt::kYieldColumn, r));
    const ParsedCell m = ParseCell(table.InTable(pt::kTensileColumn, r));
    return {t.value, y.value, m.value, r, t.state, y.state, m.state};
}

}  // namespace

// The conditions of CheckKgfUnits, row by row: a row of a temperature outside
// steel at work, or one strength of 100 or more, rules the hint out.
CheckedTable::KgfSide CheckedTable::KgfSideOf(const RowNumbers& n) {
    if (!Complete(n)) return KgfSide::None;
    if (n.temperature < kSteelWorkLowest || n.temperature > kSteelWorkHighest) return KgfSide::OutOfRange;
    // !(x > 0.0) is also true for NaN, so a missing or non-positive strength gives no side.
    if (!(n.yield > 0.0) || !(n.tensile > 0.0)) return KgfSide::None;
    if (!(n.yield < kKgfSuspectBelow) || !(n.tensile < kKgfSuspectBelow)) return KgfSide::Strong;
    return KgfSide::Weak;
}

void CheckedTable::Rebuild(const CellStore& table, char16_t separator, const std::vector<InterpolatedRow>& marks) {
    separator_ = separator;
    ++version_;
    lastRebuilt_ = true;
    touched_.clear();
    numbers_ = ReadTableNumbers(table);
    curve_ = PropertyCurve(table, numbers_);
    rowHints_.clear();
    sameTemperature_.clear();
    jumps_.clear();
    // Every row is counted again below, so the counts start from zero.
    std::fill(std::begin(kgfRows_), std::end(kgfRows_), 0);

    std::vector<DataWarning> found;
    CheckYieldAboveTensile(numbers_.rows, separator_, found);
    for (DataWarning& w : found) rowHints_[w.row].yieldAboveTensile.push_back(std::move(w));
    found.clear();
    CheckPhysicalRange(numbers_.rows, separator_, found);
    for (DataWarning& w : found) rowHints_[w.row].physicalRange.push_back(std::move(w));
    found.clear();
    CheckNumberTexts(numbers_.rows, found);
    for (DataWarning& w : found) rowHints_[w.row].notNumber.push_back(std::move(w));
    found.clear();
    const std::vector<CurveNode>& nodes = curve_.Nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        CheckSameTemperature(nodes[i], separator_, found);
        // Only the first same-temperature warning of a node is kept.
        if (!found.empty()) sameTemperature_.emplace(nodes[i].temperature, std::move(found.front()));
        found.clear();
        // The last node has no upper neighbour to check for a jump.
        if (i + 1 == nodes.size()) continue;
        CheckStrengthJump(nodes[i], nodes[i + 1], separator_, found);
        if (!found.empty()) jumps_.emplace(nodes[i].temperature, std::move(found));
        found.clear();
    }
    for (const RowNumbers& n : numbers_.rows) ++kgfRows_[static_cast<int>(KgfSideOf(n))];
    // Clearing marks_ first makes TakeMarks take every current mark fresh, with empty hints, which
    // are then computed.
    marks_.clear();
    markedRows_.clear();
    TakeMarks(table, marks);
    for (std::size_t i = 0; i < marks_.size(); ++i) MarkHints(i);
    Assemble();
}

void CheckedTable::Update(const CellStore& table, int first, int last, const std::vector<InterpolatedRow>& marks) {
    // Row r sits at index r - 1 of numbers_.rows. For example, first 0 and last 10 with 8 parsed
    // rows clamp to rows 1 .. 8. If first is greater than last, nothing is reparsed.
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(numbers_.rows.size()));
    if (last - first + 1 > kMostRowsUpdated) {
        Rebuild(table, separator_, marks);
        return;
    }
    ++version_;
    lastRebuilt_ = false;
    std::vector<double>& touched = touched_;
    touched.clear();
    std::vector<double> temperatures;  // the changed rows' old and new ones
    for (int r = first; r <= last; ++r) {
        RowNumbers& slot = numbers_.rows[static_cast<std::size_t>(r - 1)];
        const RowNumbers before = slot;
        slot = ParseRow(table, r);
        // The row's count moves from its old kgf side to its new one, so the counts stay exact
        // without a recount.
        --kgfRows_[static_cast<int>(KgfSideOf(before))];
        ++kgfRows_[static_cast<int>(KgfSideOf(slot))];
        curve_.UpdateRow(table, numbers_, before, touched);
        RowHints(slot);
        if (before.HasTemperature()) temperatures.push_back(before.temperature);
        if (slot.HasTemperature()) temperatures.push_back(slot.temperature);
    }
    std::sort(touched.begin(), touched.end());
    // Several changed rows can touch one temperature; each temperature is checked once.
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const double t : touched) CurveHints(t);
    // When the marks themselves changed, they were replaced with empty hints, so every mark must
    // be checked again.
    const bool allMarks = TakeMarks(table, marks);
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        const Mark& m = marks_[i];
        bool stale = allMarks || (m.row >= first && m.row <= last);
        for (const TemperatureRange& range : m.reach)
            for (const double t : temperatures) stale = stale || (t >= range.lowest && t <= range.highest);
        if (stale) MarkHints(i);
    }
    Assemble();
}

bool CheckedTable::TakeMarks(const CellStore& table, const std::vector<InterpolatedRow>& marks) {
    const std::vector<MarkedRow> now = MarkedRows(table, marks);
    // The marks count as unchanged only when both lists have the same length and match in order,
    // by row and by mark value.
    const bool same = std::equal(now.begin(), now.end(), marks_.begin(), marks_.end(),
                                 [](const MarkedRow& a, const Mark& b) { return a.row == b.row && *a.mark == b.mark; });
    if (same) return false;
    marks_.clear();
    markedRows_.clear();
    for (const MarkedRow& m : now) {
        marks_.push_back({m.row, *m.mark, {}, {}});
        markedRows_.push_back(m.row);
    }
    return true;
}

void CheckedTable::MarkHints(std::size_t i) {
    Mark& m = marks_[i];
    m.hints.clear();
    m.reach.clear();
    // The check also fills m.reach, the temperature ranges it read. Update uses those ranges to
    // decide when this mark is stale.
    CheckInterpolatedRow(numbers_.rows, {m.row, &m.mark}, markedRows_, separator_, m.hints, &m.reach);
}

void CheckedTable::RowHints(const RowNumbers& n) {
    const std::vector<RowNumbers> one{n};
    RowHintSet set;
    CheckYieldAboveTensile(one, separator_, set.yieldAboveTensile);
    CheckPhysicalRange(one, separator_, set.physicalRange);
    CheckNumberTexts(one, set.notNumber);
    // A row with no hint is erased, so rowHints_ holds only rows that carry warnings.
    if (set.yieldAboveTensile.empty() && set.physicalRange.empty() && set.notNumber.empty()) {
        rowHints_.erase(n.row);
    } else {
        rowHints_[n.row] = std::move(set);
    }
}

// The hints of the node at temperature (if there is one) and of the pairs of
// neighbours it is part of, or that its going made.
void CheckedTable::CurveHints(double temperature) {
    const std::vector<CurveNode>& nodes = curve_.Nodes();
    // lower_bound finds the first node at or above temperature. The node is present only on an
    // exact match.
    const auto at = std::lower_bound(nodes.begin(), nodes.end(), temperature,
                                     [](const CurveNode& n, double t) { return n.temperature < t; });
    const auto i = static_cast<std::size_t>(at - nodes.begin());
    const bool present = i < nodes.size() && nodes[i].temperature == temperature;
    std::vector<DataWarning> found;

    // Old hints are erased before any check, so a temperature whose node is gone loses its hints.
    sameTemperature_.erase(temperature);
    if (present) {
        CheckSameTemperature(nodes[i], separator_, found);
        if (!found.empty()) sameTemperature_.emplace(temperature, std::move(found.front()));
        found.clear();
    }
    jumps_.erase(temperature);
    if (present && i + 1 < nodes.size()) {
        CheckStrengthJump(nodes[i], nodes[i + 1], separator_, found);
        if (!found.empty()) jumps_.emplace(temperature, std::move(found));
        found.clear();
    }
    // The pair of the lower neighbour and the node now at i is checked again. For nodes 20, 100,
    // 200 with node 150 removed, i is 2, and the jump is checked under key 100. If i is past the
    // end, the lower neighbour has no upper one left, so its jump is only erased.
    if (i > 0) {
        const double below = nodes[i - 1].temperature;
        jumps_.erase(below);
        if (i < nodes.size()) {
            CheckStrengthJump(nodes[i - 1], nodes[i], separator_, found);
            if (!found.empty()) jumps_.emplace(below, std::move(found));
        }
    }
}

void CheckedTable::Assemble() {
    // warnings_ is rebuilt from nothing in a fixed order: yield above tensile, same temperature,
    // jumps in rising temperature, physical range, kgf units, marks, then texts that are not
    // numbers.
    warnings_.clear();
    for (const auto& [row, set] : rowHints_)
        warnings_.insert(warnings_.end(), set.yieldAboveTensile.begin(), set.yieldAboveTensile.end());
    for (const auto& [t, w] : sameTemperature_) warnings_.push_back(w);
    for (const auto& [t, ws] : jumps_) warnings_.insert(warnings_.end(), ws.begin(), ws.end());
    for (const auto& [row, set] : rowHints_)
        warnings_.insert(warnings_.end(), set.physicalRange.begin(), set.physicalRange.end());
    // The table-wide rule reads the rows only while no row rules it out.
    if (kgfRows_[static_cast<int>(KgfSide::OutOfRange)] == 0 && kgfRows_[static_cast<int>(KgfSide::Strong)] == 0 &&
        kgfRows_[static_cast<int>(KgfSide::Weak)] > 0)
        CheckKgfUnits(numbers_.rows, separator_, warnings_);
    for (const Mark& m : marks_) warnings_.insert(warnings_.end(), m.hints.begin(), m.hints.end());
    for (const auto& [row, set] : rowHints_)
        warnings_.insert(warnings_.end(), set.notNumber.begin(), set.notNumber.end());
}

}  // namespace core
