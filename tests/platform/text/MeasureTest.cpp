/*
 * Checks that text::measureText reports the same size and first baseline as a newly built
 * TextLayout given the same text, width, height limit and wrap flag. Many table rows differ from
 * another in a single input, so an answer remembered for one and returned for the other would show
 * as a mismatch.
 */
#include "text/TextLayout.h"

#include <gtest/gtest.h>

namespace {

text::StyledText styled(const std::string& utf8, double pointSize, long lineBreakMode = 0) {
    text::StyledText text;
    text.utf8 = utf8;
    text.spans.push_back({0, utf8.size(), text::Font::system(pointSize, 0), std::nullopt, std::nullopt});
    text.paragraph.lineBreakMode = lineBreakMode;
    return text;
}

// Remembered measures answer what a fresh layout answers, however little
// tells two measurings apart.
TEST(MeasureText, AnswersWhatAFreshLayoutAnswers) {
    struct Case {
        text::StyledText text;
        double width, maxHeight;
        bool wrap;
    };
    // Span bounds are byte offsets: U+FFFC takes three UTF-8 bytes, so the image covers 1 to 4.
    // The literal is split because "b" is a hex digit and would otherwise join the \xBC escape.
    text::StyledText withImage = styled("a\xEF\xBF\xBC" "b", 17);
    withImage.spans = {{0, 1, text::Font::system(17, 0), std::nullopt, std::nullopt},
                       {1, 4, std::nullopt, std::nullopt, text::InlineImage{nullptr, CGRectMake(0, -4, 30, 30)}},
                       {4, 5, text::Font::system(17, 0), std::nullopt, std::nullopt}};
    text::StyledText taller = withImage;
    // Text and span ranges stay equal; only the image height changes, from 30 to 60.
    taller.spans[1].image->bounds.size.height = 60;
    std::vector<Case> cases = {
        {styled("9:41", 40), 375, 667, true},
        {styled("9:41", 41), 375, 667, true},
        {styled("9:41\nFriday", 40), 375, 667, true},
        {styled("Friday, December 18", 40), 120, 667, true},
        {styled("Friday, December 18", 40), 120, 667, false},
        {styled("Friday, December 18", 40), 120, 50, true},
        {styled("Friday, December 18", 40, 1), 120, 667, true},
        {withImage, 375, 667, true},
        {taller, 375, 667, true},
    };
    // The second pass asks again once every case has been measured.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.utf8 + " " + std::to_string(c.width));
            text::TextLayout fresh(c.text, c.width, c.maxHeight, c.wrap);
            text::TextMeasure measure = text::measureText(c.text, c.width, c.maxHeight, c.wrap);
            EXPECT_EQ(measure.size, fresh.size());
            EXPECT_EQ(measure.firstBaseline, fresh.firstBaseline());
        }
    EXPECT_NE(text::measureText(withImage, 375, 667, true).size, text::measureText(taller, 375, 667, true).size);
}

} // namespace
