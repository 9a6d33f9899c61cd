// The lists of checks in README.md and in the user guide (docs/guide/checks.html)
// name every rule of core/DataChecks.h: each item quotes the hint its rule
// gives for an example table, as the program writes it under the comma mark.
// A new CheckKind does not compile here until it has an example (the switch
// names every kind), and the test then fails until both lists quote it.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataChecks.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using core::CheckKind;
using core_test::RowTexts;

// Row 2 interpolated from rows 1 and 3, then row 3's yield changed from 315 to 305.
struct Example {
    std::vector<RowTexts> rows;
    bool staleMark = false;
};

// clang-format off
// A table that gives exactly one hint, of the kind; nullopt past the last kind.
std::optional<Example> ExampleOf(CheckKind kind) {
    switch (kind) {
        case CheckKind::YieldAboveTensile: return Example{{{"20", "345", "490"}, {"100", "300", "250"}}};
        case CheckKind::SameTemperature:   return Example{{{"20", "345", "490"}, {"100", "315", "470"}, {"100", "310", "465"}}};
        case CheckKind::StrengthJump:      return Example{{{"20", "345", "490"}, {"100", "315", "470"}, {"200", "285", "4500"}}};
        case CheckKind::NotPositive:       return Example{{{"20", "345", "490"}, {"100", "315", "470"}, {"200", "0", "450"}}};
        case CheckKind::BelowAbsoluteZero: return Example{{{"-300", "345", "490"}, {"20", "345", "490"}, {"100", "315", "470"}}};
        case CheckKind::StaleInterpolation: return Example{{{"20", "345", "490"}, {"60", "330", "480"}, {"100", "315", "470"}}, true};
        case CheckKind::LooksLikeKgf:      return Example{{{"20", "35", "50"}, {"100", "32", "48"}, {"300", "29", "46"}}};
        case CheckKind::NotNumber:         return Example{{{"20", "345", "490"}, {"100", "3l5", "470"}}};
    }
    return std::nullopt;
}
// clang-format on

// A hint as the documents hold it, in UTF-8.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs of blanks and line breaks as one blank: the lists wrap their lines.
std::string Collapsed(const std::string& text) { return std::regex_replace(text, std::regex("\\s+"), " "); }

// The items of a list between two markers, each collapsed.
std::vector<std::string> ItemsBetween(const std::string& text, const std::string& begin, const std::string& end,
                                      const std::string& itemStart) {
    std::vector<std::string> items;
    const std::size_t from = text.find(begin);
    const std::size_t to = text.find(end, from == std::string::npos ? 0 : from);
    if (from == std::string::npos || to == std::string::npos) return items;
    const std::string list = text.substr(from + begin.size(), to - from - begin.size());
    for (std::size_t at = list.find(itemStart); at != std::string::npos;) {
        const std::size_t next = list.find(itemStart, at + itemStart.size());
        items.push_back(Collapsed(list.substr(at, next == std::string::npos ? std::string::npos : next - at)));
        at = next;
    }
    return items;
}

struct Document {
    const char* name;
    std::string path;
    std::string begin;
    std::string end;
    std::string itemStart;
};

TEST(CheckListDocs, EveryRuleIsListedWithTheHintItGives) {
    const Document documents[] = {
        {"README", INTERP_SOURCE_DIR "/README.md", "<!-- checks -->", "<!-- /checks -->", "\n- "},
        {"guide", INTERP_SOURCE_DIR "/docs/guide/checks.html", "<ul id=\"checks\">", "</ul>", "<li>"},
    };
    std::vector<std::string> hints;
    for (int k = 0; const std::optional<Example> example = ExampleOf(static_cast<CheckKind>(k)); ++k) {
        core::CellStore table = core_test::PropertyTableOf(example->rows, u',');
        core::DataSource source;
        if (example->staleMark) {
            core::MarkInterpolated(source, table, 2, 1, 3);
            table.SetCell(3, 3, u"305");
        }
        const std::vector<core::DataWarning> warnings = core::CheckData(table, u',', source.interpolated);
        ASSERT_EQ(warnings.size(), 1u) << "the example of kind " << k << " gives " << warnings.size() << " hints";
        EXPECT_EQ(static_cast<int>(warnings.front().kind), k);
        hints.push_back(Utf8(warnings.front().text));
    }
    ASSERT_FALSE(hints.empty());
    for (const Document& document : documents) {
        const std::vector<std::string> items =
            ItemsBetween(ReadFile(document.path), document.begin, document.end, document.itemStart);
        EXPECT_EQ(items.size(), hints.size()) << document.name << ": one item per rule";
        for (const std::string& hint : hints) {
            int quoting = 0;
            for (const std::string& item : items) quoting += item.find(Collapsed(hint)) != std::string::npos ? 1 : 0;
            EXPECT_EQ(quoting, 1) << document.name << " lists this hint in " << quoting << " items: " << hint;
        }
    }
}

}  // namespace
