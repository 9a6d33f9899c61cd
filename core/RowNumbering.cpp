/*
 * Keeps the sorted ranges that number column 0. At scans them, Remove cuts rows out, and Move
 * splits each range into kept and moved parts, then puts the moved parts back through Add, which
 * joins neighbours of equal offset. IsOwnNumber tells whether a written text is the row's own
 * decimal number.
 */
#include "core/RowNumbering.h"

#include <algorithm>
#include <climits>

namespace core {

const RowNumbering::Range* RowNumbering::At(int row) const {
    // A linear scan over few ranges; end is exclusive, so {1, 5, 0} numbers rows 1 .. 4.
    for (const Range& n : ranges_)
        if (row >= n.begin && row < n.end) return &n;
    return nullptr;
}

void RowNumbering::Remove(int begin, long long end) {
    // Every caller writes column 0 of these rows right after, so what they
    // store there (possibly an outdated number) never shows.
    if (std::none_of(ranges_.begin(), ranges_.end(), [&](const Range& n) { return n.end > begin && n.begin < end; }))
        return;
    std::vector<Range> rest;
    for (const Range& n : ranges_) {
        if (n.end <= begin || n.begin >= end) {
            rest.push_back(n);
            continue;
        }
        // A range that straddles the cut keeps its outside parts with its offset: {1, 10, 0} minus
        // [4, 6) leaves {1, 4, 0} and {6, 10, 0}; end is below n.end here, so the cast fits an
        // int.
        if (n.begin < begin) rest.push_back({n.begin, begin, n.offset});
        if (n.end > end) rest.push_back({static_cast<int>(end), n.end, n.offset});
    }
    ranges_ = std::move(rest);
}

void RowNumbering::Move(int keepBelow, int keepFrom, int moveBegin, int moveEnd, int delta) {
    std::vector<Range> kept;
    std::vector<Range> moved;
    for (const Range& n : ranges_) {
        const Range low{n.begin, std::min(n.end, keepBelow), n.offset};
        const Range high{std::max(n.begin, keepFrom), n.end, n.offset};
        const Range part{std::max(n.begin, moveBegin), std::min(n.end, moveEnd), n.offset};
        // Each range is clipped three ways, and a clip whose begin is not below its end is
        // dropped.
        if (low.begin < low.end) kept.push_back(low);
        if (high.begin < high.end) kept.push_back(high);
        // A row moved by delta reads the same text: its offset changes by -delta.
        if (part.begin < part.end) moved.push_back({part.begin + delta, part.end + delta, part.offset - delta});
    }
    ranges_ = std::move(kept);
    for (const Range& n : moved) Add(n);
}

void RowNumbering::Add(Range added) {
    auto at = std::lower_bound(ranges_.begin(), ranges_.end(), added,
                               [](const Range& a, const Range& b) { return a.begin < b.begin; });
    at = ranges_.insert(at, added);
    // The right join comes first, so at still points to the inserted range; for example {1, 4, 0}
    // followed by {4, 6, 0} becomes {1, 6, 0}.
    if (at + 1 != ranges_.end() && at->end == (at + 1)->begin && at->offset == (at + 1)->offset) {
        at->end = (at + 1)->end;
        ranges_.erase(at + 1);
    }
    if (at != ranges_.begin() && (at - 1)->end == at->begin && (at - 1)->offset == at->offset) {
        (at - 1)->end = at->end;
        ranges_.erase(at);
    }
}

bool RowNumbering::IsOwnNumber(int row, const std::u16string& text) {
    // A text longer than ten characters cannot be the decimal text of an int row, and "05" fails
    // below by its length.
    if (row == INT_MAX || text.empty() || text.size() > 10) return false;
    char16_t digits[10];
    std::size_t count = 0;
    // The digits come out lowest first, and the count == 0 test forces one pass so that row 0
    // gives "0".
    for (unsigned v = static_cast<unsigned>(row); count == 0 || v != 0; v /= 10)
        digits[count++] = static_cast<char16_t>(u'0' + v % 10);
    if (text.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (text[i] != digits[count - 1 - i]) return false;
    return true;
}

}  // namespace core
