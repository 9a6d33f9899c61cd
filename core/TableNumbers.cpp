#include "core/TableNumbers.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace core {

namespace {

namespace pt = property_table;

// Below this many rows a table is parsed on the calling thread: starting a
// thread costs more than the parse.
constexpr int kRowsPerBlock = 1 << 16;
// The parse is memory-bound (every cell text is a heap block of its own), so
// a few blocks in flight are most of the gain; more would only crowd a busy
// machine.
constexpr unsigned kMostThreads = 4;

void ParseRows(const CellStore& table, std::vector<RowNumbers>& rows, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        const int r = static_cast<int>(i) + 1;
        const ParsedCell t = ParseCell(table.InTable(pt::kTemperatureColumn, r));
        const ParsedCell y = ParseCell(table.InTable(pt::kYieldColumn, r));
        const ParsedCell m = ParseCell(table.InTable(pt::kTensileColumn, r));
        rows[i] = {t.value, y.value, m.value, r, t.state, y.state, m.state};
    }
}

}  // namespace

ParsedCell ParseCell(const std::u16string& text) {
    if (text.empty()) return {};
    const std::optional<Extended> value = ParseFloatExt(text);
    if (!value) return {CellNumber::NotNumber, 0.0};
    try {
        return {CellNumber::Number, StoreDouble(*value)};
    } catch (const EOverflow&) {
        return {CellNumber::OutOfRange, 0.0};
    }
}

std::optional<double> CellValueOf(const std::u16string& text) {
    const ParsedCell cell = ParseCell(text);
    if (cell.state != CellNumber::Number) return std::nullopt;
    return cell.value;
}

TableNumbers ReadTableNumbers(const CellStore& table) {
    TableNumbers out;
    const std::size_t count = static_cast<std::size_t>(std::max(0, table.RowCount() - 1));
    // Every row's place exists before any block starts: the blocks only write
    // into their own rows, and nothing allocates while they run.
    out.rows.resize(count);
    const std::size_t blocks = (count + kRowsPerBlock - 1) / kRowsPerBlock;
    const unsigned threads = static_cast<unsigned>(std::min<std::size_t>(
        {blocks, std::max(1u, std::thread::hardware_concurrency()), static_cast<std::size_t>(kMostThreads)}));
    if (threads <= 1) {
        ParseRows(table, out.rows, 0, count);
        return out;
    }
    // Reading cells other than the row numbers changes nothing in the store,
    // so the threads may read it together. Each takes an equal share of rows;
    // a thread that cannot be started leaves its share to this one.
    const std::size_t share = (count + threads - 1) / threads;
    std::vector<std::jthread> running;
    running.reserve(threads);
    std::size_t begin = 0;
    for (unsigned k = 1; k < threads; ++k, begin += share) {
        const std::size_t end = std::min(count, begin + share);
        try {
            running.emplace_back([&table, &out, begin, end] { ParseRows(table, out.rows, begin, end); });
        } catch (const std::exception&) {
            ParseRows(table, out.rows, begin, end);
        }
    }
    ParseRows(table, out.rows, begin, count);
    running.clear();  // joins: every share is written before the rows are handed back
    return out;
}

}  // namespace core
