/*
 * Checks that core::OneLine flattens typed text into one entered line, and that a ReportSignature
 * exposes its six fields in file order, with a name for each position.
 */
#include "core/ReportSignature.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A CR LF pair counts as one break, but LF CR counts as two. Breaks at either end still give
// blanks. Layout separators, vertical tab and form feed break the line too, while a tab stays.
TEST(ReportSignature, OneLineMakesEachLineBreakOneBlank) {
    struct Case {
        const char* name;
        std::u16string typed;
        std::u16string entered;
    };
    // clang-format off
    const Case cases[] = {
        {"NoBreak",              u"Иванов И. И.",        u"Иванов И. И."},
        {"CrLfIsOneBlank",       u"Сосуд\r\nВ-1",        u"Сосуд В-1"},
        {"LoneCrAndLf",          u"a\rb\nc",             u"a b c"},
        {"LfCrIsTwo",            u"a\n\rb",              u"a  b"},
        {"BreakAtTheEnds",       u"\r\na\n",             u" a "},
        {"SeparatorsOfLayouts",  u"a\u2028b\u2029c\u0085d\ve\ff", u"a b c d e f"},
        {"TabsStay",             u"a\tb",                u"a\tb"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::OneLine(c.typed), c.entered);
    }
}

TEST(ReportSignature, FieldsInFileOrderWithTheirNames) {
    core::ReportSignature s{u"o", u"n", u"p", u"pd", u"c", u"cd"};
    std::u16string order;
    // Pointers come back in constructor order, so joining them shows that order directly.
    for (const std::u16string* field : core::SignatureFields(s)) order += *field + u"|";
    EXPECT_EQ(order, u"o|n|p|pd|c|cd|");
    EXPECT_EQ(core::SignatureFieldName(2), u"Выполнил");
    EXPECT_EQ(core::SignatureFieldName(4), u"Проверил");
    EXPECT_FALSE(s.Empty());
    EXPECT_TRUE(core::ReportSignature{}.Empty());
}

}  // namespace
