#include "foundation/XmlPropertyListShape.h"

#include <array>
#include <vector>

namespace foundation {

namespace {

// The elements that hold a value. A container opens a level unless it is
// written empty; the others hold text.
constexpr std::array<std::string_view, 2> kContainers = {"dict", "array"};
constexpr std::array<std::string_view, 8> kScalars = {"key", "string", "integer", "real", "true", "false", "data", "date"};

template <size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    for (std::string_view candidate : names)
        if (name == candidate) return true;
    return false;
}

// Each step follows the reader's own scanning: the same characters end a
// name, the same places skip quoted text, the same ends of input are
// errors. A step answers false where the reader reports an error and
// reads no further.
class XmlPlistShape {
public:
    XmlPlistShape(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

    std::optional<std::string> refusal() {
        while (true) {
            skipSpace();
            if (atEnd() || at() != '<') return std::nullopt;
            ++pos_;
            if (atEnd()) return std::nullopt;
            if (at() == '?') {
                if (!find("?>", Quotes::Skipped)) return std::nullopt;
                pos_ += 2;
                continue;
            }
            if (at() == '!') {
                if (!skipCommentOrDocumentType()) return std::nullopt;
                continue;
            }
            std::optional<Tag> tag = readTag();
            if (!tag) return std::nullopt;
            if (tag->name == "plist") {
                if (tag->empty) return std::nullopt;
                path_.push_back(Level::Plist);
                continue;
            }
            if (tag->name.starts_with('/')) {
                if (path_.empty()) return std::nullopt;
                if (path_.back() == Level::Container) --containers_;
                path_.pop_back();
                continue;
            }
            bool container = isOneOf(tag->name, kContainers);
            if (!container && !isOneOf(tag->name, kScalars)) return std::nullopt;
            // The new value lies as many levels below the top as there are
            // containers open around it.
            if (containers_ > maxDepth_) return "nesting deeper than " + std::to_string(maxDepth_);
            bool top = !valueSeen_;
            valueSeen_ = true;
            if (tag->empty) {
                // The reader adds what follows an empty container at the
                // top level to that container.
                if (top && container) ++containers_;
                continue;
            }
            if (container) {
                path_.push_back(Level::Container);
                ++containers_;
            } else if (!skipText(tag->name)) {
                return std::nullopt;
            }
        }
    }

private:
    enum class Quotes { Skipped, Plain };
    enum class Level { Plist, Container };
    struct Tag {
        std::string_view name;
        bool empty;
    };

    bool atEnd() const { return pos_ >= text_.size(); }
    char at() const { return text_[pos_]; }
    size_t left() const { return text_.size() - pos_; }
    bool startsWith(std::string_view token) const { return text_.substr(pos_).starts_with(token); }

    void skipSpace() {
        while (!atEnd() && (at() == ' ' || at() == '\t' || at() == '\r' || at() == '\n')) ++pos_;
    }

    // To the next `c`; false at the end.
    bool findChar(char c) {
        size_t found = text_.find(c, pos_);
        pos_ = found == std::string_view::npos ? text_.size() : found;
        return !atEnd();
    }

    // Over a quoted stretch that starts here, to its closing quote.
    bool skipQuoted() {
        ++pos_;
        return findChar('"');
    }

    // To the next of `chars`, stepping over quoted text if asked.
    bool findAny(std::string_view chars, Quotes quotes) {
        while (!atEnd()) {
            if (quotes == Quotes::Skipped && at() == '"' && !skipQuoted()) return false;
            if (chars.find(at()) != std::string_view::npos) return true;
            ++pos_;
        }
        return false;
    }

    // To the start of `token`, stepping over quoted text if asked; the
    // reader looks at the quote only where the token could still fit.
    bool find(std::string_view token, Quotes quotes) {
        while (pos_ + token.size() < text_.size()) {
            if (startsWith(token)) return true;
            if (quotes == Quotes::Skipped && at() == '"' && !skipQuoted()) return false;
            ++pos_;
        }
        return startsWith(token);
    }

    // After "<": the name up to a space or an angle bracket, any
    // attributes (quoted values skipped), then ">"; "/>" marks it empty.
    std::optional<Tag> readTag() {
        size_t start = pos_;
        if (!findAny(" \r\n\t<>", Quotes::Plain)) return std::nullopt;
        std::string_view name = text_.substr(start, pos_ - start);
        if (at() != '>' && !findAny("<>", Quotes::Skipped)) return std::nullopt;
        if (at() != '>') return std::nullopt;
        bool empty = text_[pos_ - 1] == '/';
        // "<array/>": the slash ended up in the name.
        if (empty && pos_ - start - 1 < name.size()) name = name.substr(0, pos_ - start - 1);
        ++pos_;
        return Tag{name, empty};
    }

    // After "<": a comment, or the document type with its internal subset.
    bool skipCommentOrDocumentType() {
        if (left() > 3 && startsWith("!--")) {
            pos_ += 3;
            if (!find("-->", Quotes::Plain)) return false;
            pos_ += 3;
            return true;
        }
        if (left() > 8 && startsWith("!DOCTYPE")) {
            pos_ += 8;
            while (!atEnd()) {
                if (!findAny(" \t\r\n[>", Quotes::Skipped)) return false;
                if (at() == '[') {
                    if (!find("]>", Quotes::Skipped)) return false;
                    pos_ += 2;
                    return true;
                }
                if (at() == '>') {
                    ++pos_;
                    return true;
                }
                skipSpace();
            }
            return true;
        }
        return false;
    }

    // A scalar's text, comments and CDATA sections included, and its
    // closing tag. Any other markup inside is an error to the reader.
    bool skipText(std::string_view name) {
        while (true) {
            if (!findChar('<')) return false;
            ++pos_;
            if (atEnd()) return false;
            if (at() == '/') break;
            if (at() != '!') return false;
            ++pos_;
            if (left() <= 1) return false;
            if (startsWith("--")) {
                pos_ += 2;
                if (!find("-->", Quotes::Plain)) return false;
                pos_ += 3;
            } else if (startsWith("[")) {
                ++pos_;
                if (left() <= 8 || !startsWith("CDATA[")) return false;
                pos_ += 6;
                if (!find("]]>", Quotes::Plain)) return false;
                pos_ += 3;
            } else {
                return false;
            }
        }
        ++pos_;
        if (left() <= name.size() || !startsWith(name)) return false;
        pos_ += name.size();
        skipSpace();
        if (atEnd() || at() != '>') return false;
        ++pos_;
        return true;
    }

    std::string_view text_;
    int maxDepth_;
    size_t pos_ = 0;
    std::vector<Level> path_;
    int containers_ = 0;
    bool valueSeen_ = false;
};

} // namespace

std::optional<std::string> xmlPropertyListRefusal(std::string_view text, int maxDepth) {
    return XmlPlistShape(text, maxDepth).refusal();
}

} // namespace foundation
