#include "sim/Expect.h"

#include "sim/SettingText.h"

#include <charconv>
#include <cmath>

namespace sim {

namespace {

// Everything but these four separators may be part of a name, spaces included. A key containing a
// dot or a slash cannot be written in a path.
bool isNameChar(char c) { return c != '.' && c != '[' && c != ']' && c != '/'; }

size_t readIndex(std::string_view text, size_t& pos) {
    // At '[': digits, then ']'.
    size_t start = ++pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == start || pos >= text.size() || text[pos] != ']')
        throw PathError("expected [NUMBER] at position " + std::to_string(start));
    size_t index = 0;
    if (std::from_chars(text.data() + start, text.data() + pos, index).ec != std::errc())
        throw PathError("the index " + std::string(text.substr(start, pos - start)) + " at position " +
                        std::to_string(start) + " is too large");
    ++pos;
    return index;
}

std::string readName(std::string_view text, size_t& pos) {
    size_t start = pos;
    while (pos < text.size() && isNameChar(text[pos])) ++pos;
    // Catches an empty name: in "a..b" the second dot stands where a name should start, at
    // position 2.
    if (pos == start) throw PathError("expected a name at position " + std::to_string(start));
    return std::string(text.substr(start, pos - start));
}

// Depth-first, the node itself before what it holds.
void collect(const Json& node, const PathStep& step, std::vector<const Json*>& found) {
    if (node.isArray()) {
        for (const Json& item : node.asArray()) collect(item, step, found);
        return;
    }
    if (!node.isObject()) return;
    // A label that is null, as the dump writes for a view kept under no name, is not a string and
    // does not match.
    const Json* label = node.find(step.kind == PathStep::Kind::ClassSearch ? "class" : "ivar");
    if (label && label->isString() && label->asString() == step.name) found.push_back(&node);
    // Only these keys are followed, so a matching object under "props" or "layer" is not found.
    // Their order also fixes how matches are numbered.
    for (const char* key : {"views", "subviews", "controllers", "objects"})
        if (const Json* children = node.find(key)) collect(*children, step, found);
}

// Rounds to six decimals, so 0.3333333 and 0.333333 compare as equal.
double atDumpPrecision(double value) { return std::round(value * 1e6) / 1e6; }

bool sameNumbers(const Json& a, const Json& b, double tolerance) {
    if (a.isNumber() && b.isNumber()) {
        if (tolerance == 0) return atDumpPrecision(a.asNumber()) == atDumpPrecision(b.asNumber());
        // The tiny extra absorbs binary rounding: 0.351 against 0.35 may come out a hair above
        // 0.001 and should still count as within it.
        return std::fabs(a.asNumber() - b.asNumber()) <= tolerance + 1e-12;
    }
    if (a.isArray() && b.isArray()) {
        const auto &x = a.asArray(), &y = b.asArray();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!sameNumbers(x[i], y[i], tolerance)) return false;
        return true;
    }
    if (a.isObject() && b.isObject()) {
        const auto &x = a.asObject(), &y = b.asObject();
        // Equal sizes, together with every key of one being found in the other, mean the same set
        // of keys; their order does not matter.
        if (x.size() != y.size()) return false;
        for (const auto& [key, value] : x) {
            const Json* other = b.find(key);
            if (!other || !sameNumbers(value, *other, tolerance)) return false;
        }
        return true;
    }
    // Strings, booleans, null and values of different kinds need plain equality, whatever the
    // tolerance.
    return a == b;
}

} // namespace

Path Path::parse(std::string_view text) {
    Path path;
    path.text_ = std::string(text);
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        // As an example, "//UILabel[1].frame[2]" gives three steps: a class search for UILabel
        // with index 1, the key "frame", and index 2. In a dump that is the width of the second
        // label.
        if (text.substr(pos, 2) == "//") {
            pos += 2;
            PathStep step{PathStep::Kind::ClassSearch, {}, 0};
            if (pos < text.size() && text[pos] == '#') {
                step.kind = PathStep::Kind::IvarSearch;
                ++pos;
            }
            step.name = readName(text, pos);
            // A bracket right after a search picks among its matches and belongs to the same step;
            // without one the index stays 0, the first match.
            if (pos < text.size() && text[pos] == '[') step.index = readIndex(text, pos);
            path.steps_.push_back(std::move(step));
        } else if (text[pos] == '[') {
            path.steps_.push_back({PathStep::Kind::Index, {}, readIndex(text, pos)});
        } else if (first || text[pos] == '.') {
            // Only a key at the very start goes without a dot, so "[0]frame" is refused while
            // "[0].frame" is accepted.
            if (!first) ++pos;
            path.steps_.push_back({PathStep::Kind::Key, readName(text, pos), 0});
        } else {
            throw PathError("unexpected '" + std::string(1, text[pos]) + "' at position " + std::to_string(pos));
        }
        first = false;
    }
    if (path.steps_.empty()) throw PathError("the path is empty");
    return path;
}

const Json* Path::find(const Json& document, std::string* problem) const {
    const Json* current = &document;
    std::string walked;
    for (const PathStep& step : steps_) {
        const Json* next = nullptr;
        switch (step.kind) {
        case PathStep::Kind::Key:
            next = current->find(step.name);
            walked += (walked.empty() ? "" : ".") + step.name;
            break;
        case PathStep::Kind::Index:
            if (current->isArray() && step.index < current->asArray().size()) next = &current->asArray()[step.index];
            walked += "[" + std::to_string(step.index) + "]";
            break;
        case PathStep::Kind::ClassSearch:
        case PathStep::Kind::IvarSearch: {
            std::vector<const Json*> found;
            // The search includes the current node, so a second search for the same class can
            // match the node just found.
            collect(*current, step, found);
            if (step.index < found.size()) next = found[step.index];
            walked += std::string(step.kind == PathStep::Kind::ClassSearch ? "//" : "//#") + step.name + "[" +
                      std::to_string(step.index) + "]";
            if (!next && problem)
                *problem = walked + " matches " + std::to_string(found.size()) + " node" + (found.size() == 1 ? "" : "s");
            // Returns here so that the message with the match count, such as "//UILabel[3] matches
            // 2 nodes", is not replaced by the general one below.
            if (!next) return nullptr;
            break;
        }
        }
        if (!next) {
            if (problem) *problem = walked + " is missing";
            return nullptr;
        }
        current = next;
    }
    // The result points into `document` and is valid only as long as that lives unchanged.
    return current;
}

Comparison parseComparison(std::string_view op) {
    if (op == "==") return Comparison::Equal;
    if (op == "!=") return Comparison::NotEqual;
    if (op == "<") return Comparison::Less;
    if (op == ">") return Comparison::Greater;
    if (op == "~=") return Comparison::Near;
    throw PathError("unknown comparison \"" + std::string(op) + "\" (use ==, !=, <, > or ~=)");
}

const char* comparisonText(Comparison op) {
    switch (op) {
    case Comparison::Equal: return "==";
    case Comparison::NotEqual: return "!=";
    case Comparison::Less: return "<";
    case Comparison::Greater: return ">";
    case Comparison::Near: return "~=";
    }
    return "?";
}

Json expectedValue(const std::string& text, bool quoted) {
    bool structured = !text.empty() && (text.front() == '[' || text.front() == '{');
    if (quoted && !structured) return Json(text);
    if (auto parsed = Json::parse(text)) return *parsed;
    if (!quoted && isNumberOutOfRange(text)) throw PathError(text + " is beyond the range of a number");
    return Json(text);
}

bool holds(const Json& actual, Comparison op, const Json& expected) {
    switch (op) {
    case Comparison::Equal: return sameNumbers(actual, expected, 0);
    case Comparison::NotEqual: return !sameNumbers(actual, expected, 0);
    // The tolerance applies to each number on its own, so in a frame all four may be off by up to
    // 0.001.
    case Comparison::Near: return sameNumbers(actual, expected, 0.001);
    case Comparison::Less:
        // Compares the unrounded numbers. If either side is not a number, neither < nor > holds.
        return actual.isNumber() && expected.isNumber() && actual.asNumber() < expected.asNumber();
    case Comparison::Greater:
        return actual.isNumber() && expected.isNumber() && actual.asNumber() > expected.asNumber();
    }
    return false;
}

} // namespace sim
