#pragma once
// Splitting a scenario line into words the way a shell does: blanks
// separate words, double quotes keep blanks (and a `#`) inside a word, a
// backslash takes the next character literally, and an unquoted word that
// begins with `#` starts a comment that runs to the end of the line.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Word {
    std::string text;
    bool quoted = false;  // some part of it was written in double quotes
    friend bool operator==(const Word&, const Word&) = default;
};

// Thrown for a line that cannot be split; the message says why.
struct WordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A line's words and its comment: the text from the unquoted `#` that
// starts it to the end of the line, or empty.
struct Line {
    std::vector<Word> words;
    std::string comment;
};

Line splitLine(std::string_view line);
std::vector<Word> splitWords(std::string_view line);

} // namespace sim
