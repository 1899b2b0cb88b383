/*
 * Table-driven checks of splitWords, which cuts one command line into words much as a shell does,
 * and of the quoted flag on each word. The first test compares texts alone, the second reads the
 * flag, and the third feeds lines that end inside a quote or an escape and must throw.
 */
#include "sim/Words.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

std::vector<std::string> texts(const std::vector<Word>& words) {
    std::vector<std::string> out;
    for (const Word& w : words) out.push_back(w.text);
    return out;
}

TEST(Words, SplitsLikeAShell) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"advance 1.5", {"advance", "1.5"}},
        {"  notify   Messages\t\"Ada Lovelace\"  \"Hi there\" ", {"notify", "Messages", "Ada Lovelace", "Hi there"}},
        {"set kQVLTimeTextColor \"#FF0000:0.5\"", {"set", "kQVLTimeTextColor", "#FF0000:0.5"}},
        {"set key #comment after", {"set", "key"}},
        {"# a whole comment line", {}},
        {"weather kCurrentTemperatureForLocale=21°", {"weather", "kCurrentTemperatureForLocale=21°"}},
        {"a#b c", {"a#b", "c"}},             // '#' inside a word is text
        {"x\"y z\"w", {"xy zw"}},            // quotes join with what touches them
        {"say \"\"", {"say", ""}},           // an empty quoted word is a word
        {"say \"a \\\"quoted\\\" b\"", {"say", "a \"quoted\" b"}},
        {"path a\\ b", {"path", "a b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts(splitWords(c.line)), c.words) << c.line;
}

TEST(Words, RemembersQuoting) {
    // Both last words have the text true, so the flag is all that tells the quoted string from the
    // bare word.
    auto words = splitWords("set k \"true\" true");
    ASSERT_EQ(words.size(), 4u);
    EXPECT_TRUE(words[2].quoted);
    EXPECT_FALSE(words[3].quoted);
}

TEST(Words, RejectsUnclosedQuoteAndTrailingBackslash) {
    EXPECT_THROW(splitWords("notify \"Ada"), WordError);
    // The literal's two backslashes are one in the line, so the escape has no character after it.
    EXPECT_THROW(splitWords("notify Ada\\"), WordError);
}

} // namespace
} // namespace sim
