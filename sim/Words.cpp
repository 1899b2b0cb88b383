/*
 * Splits a line in one pass, with quotes and backslashes resolved as each word is read.
 */
#include "sim/Words.h"

namespace sim {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
} // namespace

Line splitLine(std::string_view line) {
    Line split;
    std::vector<Word>& words = split.words;
    size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) return split;
        // Tested only where a word begins, so a#b stays one word.
        if (line[i] == '#') {
            split.comment = std::string(line.substr(i));
            return split;
        }

        Word word;
        bool inQuotes = false;
        // Quoted and bare parts join: a"b c"d is the single word ab cd, and "" gives an empty word
        // marked quoted.
        for (; i < line.size() && (inQuotes || !isBlank(line[i])); ++i) {
            char c = line[i];
            if (c == '"') {
                inQuotes = !inQuotes;
                word.quoted = true;
            } else if (c == '\\') {
                // Applies inside quotes too, so \" there does not close them.
                if (++i >= line.size()) throw WordError("a backslash ends the line");
                word.text += line[i];
            } else {
                word.text += c;
            }
        }
        if (inQuotes) throw WordError("a double quote is not closed");
        words.push_back(std::move(word));
    }
}

std::vector<Word> splitWords(std::string_view line) { return splitLine(line).words; }

} // namespace sim
