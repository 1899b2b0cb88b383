#pragma once
// `expect PATH OP VALUE`: a path into a dump and a comparison with a value.
//
// A path walks the document with `.name` and `[index]`; `//CLASS[i]`
// selects the i-th node of exactly that class met depth-first (the node
// itself first, then its views, subviews, controllers and objects), and
// `//#NAME[i]` does the same by the node's `ivar`.

#include "sim/Json.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct PathError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PathStep {
    enum class Kind { Key, Index, ClassSearch, IvarSearch } kind;
    std::string name;  // Key, ClassSearch, IvarSearch
    size_t index = 0;  // Index, and which match of a search
};

class Path {
public:
    // Throws PathError for malformed text.
    static Path parse(std::string_view text);

    const std::string& text() const { return text_; }
    const std::vector<PathStep>& steps() const { return steps_; }

    // The value the path names, or null; `problem` then names the step
    // that found nothing.
    const Json* find(const Json& document, std::string* problem) const;

private:
    std::string text_;
    std::vector<PathStep> steps_;
};

enum class Comparison { Equal, NotEqual, Less, Greater, Near };

// Throws PathError for an unknown operator.
Comparison parseComparison(std::string_view op);
const char* comparisonText(Comparison op);

// The value written after the operator: JSON when it reads as JSON (a
// number, true, false, null, an array or an object), a string otherwise.
// A word written in quotes is a string unless it holds an array or object.
// Throws PathError for an unquoted number that no double holds (1e400).
Json expectedValue(const std::string& text, bool quoted);

// Numbers compare at the dump's precision (a millionth); `~=` accepts a
// difference up to 0.001, element by element for arrays; `<` and `>` hold
// only between numbers.
bool holds(const Json& actual, Comparison op, const Json& expected);

} // namespace sim
