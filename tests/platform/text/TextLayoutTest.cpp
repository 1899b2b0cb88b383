#include "text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// A long text is laid out as its first kMaxLaidOutCharacters characters
// would be: one unbroken word of any length costs no more than that.
TEST(TextLayout, TakesAtMostItsCapOfCharacters) {
    const size_t cap = text::kMaxLaidOutCharacters;
    for (const std::string piece : {"x", "é", "日"}) {
        SCOPED_TRACE(piece);
        // Coloured throughout, so a span reaching past the cut is clipped to it.
        auto styled = [&](size_t characters) {
            text::StyledText styled{repeated(piece, characters), {}, {}};
            styled.spans.push_back({0, styled.utf8.size(), std::nullopt, std::array<double, 4>{1, 0, 0, 1}, std::nullopt});
            return styled;
        };
        text::TextLayout capped(styled(cap), 300, 0, true);
        text::TextLayout longer(styled(5 * cap), 300, 0, true);
        EXPECT_GT(capped.size().height, 100);  // wrapped to many lines
        EXPECT_EQ(longer.size().height, capped.size().height);
        EXPECT_EQ(longer.size().width, capped.size().width);
    }
}

} // namespace
