/*
 * Finds and replaces literal text, giving positions in UTF-16 code units. Each public search first
 * tests whether text and target are both ASCII: if so it works on the bytes directly, otherwise it
 * converts both to ICU strings and goes through matchEnd and occurrences. On either path the
 * caller's range is checked before any matching, and a range beyond the text is fatal. Replacement
 * collects its matches first, then builds the result by copying the stretches between them.
 */
#include "foundation/StringSearch.h"

#include "objc/Log.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <vector>

namespace foundation {

namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Full folding can change the length, as "ß" becomes "ss", so positions in folded text do not fit
// the original. Hence matchEnd folds the text piece by piece and only the target is folded whole.
icu::UnicodeString folded(icu::UnicodeString text) { return text.foldCase(U_FOLD_CASE_DEFAULT); }

// The end of a match of `target` starting at `start`, or -1. Without case
// folding a match is an exact run of code units; with it, each code point
// of the text is folded in turn and the results must spell the folded
// target exactly, so a match always covers whole code points.
int32_t matchEnd(const icu::UnicodeString& text, int32_t start, int32_t limit, const icu::UnicodeString& target,
                 bool ignoreCase) {
    if (!ignoreCase) {
        int32_t end = start + target.length();
        return end <= limit && text.compare(start, target.length(), target) == 0 ? end : -1;
    }
    // With the folded target "strasse" and the text "straße", four letters spell "stra", "ß" adds
    // "ss" and "e" completes it, so the end is start + 6 although the target has 7 units.
    icu::UnicodeString spelled;
    int32_t at = start;
    while (spelled.length() < target.length() && at < limit) {
        UChar32 c = text.char32At(at);
        int32_t next = at + U16_LENGTH(c);
        // A surrogate pair cut by the limit is no match, since its second half lies outside the
        // range.
        if (next > limit) return -1;
        spelled += folded(icu::UnicodeString(c));
        at = next;
        // Stops at the first difference. The length test catches a character that folds to more
        // than is left: the target "s" against "ß" spells "ss" and fails.
        if (spelled.length() > target.length() || target.compare(0, spelled.length(), spelled) != 0) return -1;
    }
    // The loop also ends when the text runs out, so a partial spelling has to be turned down here.
    return spelled == target ? at : -1;
}

struct Occurrence {
    int32_t start;
    int32_t end;
};

// Collects matches from left to right without overlap: "ééé" searched for "éé" gives only the one
// at 0. The target comes in unfolded and is folded once here, as matchEnd expects.
std::vector<Occurrence> occurrences(const icu::UnicodeString& text, const icu::UnicodeString& rawTarget,
                                    NSStringCompareOptions options, int32_t from, int32_t limit) {
    std::vector<Occurrence> found;
    if (rawTarget.isEmpty()) return found;
    bool ignoreCase = options & NSCaseInsensitiveSearch;
    icu::UnicodeString target = ignoreCase ? folded(rawTarget) : rawTarget;
    for (int32_t at = from; at < limit;) {
        int32_t end = matchEnd(text, at, limit, target, ignoreCase);
        if (end > at) {
            found.push_back({at, end});
            at = end;
        } else {
            // Steps over a surrogate pair as one, so the next attempt does not begin at its second
            // half.
            at += U16_LENGTH(text.char32At(at));
        }
    }
    return found;
}

void checkRange(NSRange range, int32_t length, const char* operation) {
    // Subtracting instead of adding location and length keeps a huge length from wrapping round,
    // and the first test keeps the subtraction from going below zero. An empty range at the very
    // end, such as {5, 0} in five units, passes.
    if (range.location > NSUInteger(length) || range.length > NSUInteger(length) - range.location)
        objc::fatal(std::string(operation) + ": range beyond the end of the string");
}

// Text and target of ASCII alone need no conversion: UTF-16 positions are
// byte positions, and case folding an ASCII letter is lowering it. (A
// non-ASCII character may fold to ASCII, the Kelvin sign to "k", so both
// sides must be ASCII.)
bool isAscii(std::string_view text) {
    // The bytes are read as unsigned char because plain char may be signed, and then no byte would
    // reach 0x80.
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Lowered as case folding lowers it, whatever the process's C locale says.
unsigned char asciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Does no bounds check: the caller must make sure that at + target.size() stays within the text.
bool asciiMatchAt(std::string_view text, size_t at, std::string_view target, bool ignoreCase) {
    for (size_t i = 0; i < target.size(); ++i) {
        unsigned char a = text[at + i], b = target[i];
        if (a != b && !(ignoreCase && asciiLower(a) == asciiLower(b))) return false;
    }
    return true;
}

// Every non-overlapping occurrence within [from, limit), left to right.
std::vector<Occurrence> asciiOccurrences(std::string_view text, std::string_view target, NSStringCompareOptions options,
                                         size_t from, size_t limit) {
    std::vector<Occurrence> found;
    if (target.empty()) return found;
    bool ignoreCase = options & NSCaseInsensitiveSearch;
    for (size_t at = from; at + target.size() <= limit;) {
        if (asciiMatchAt(text, at, target, ignoreCase)) {
            found.push_back({int32_t(at), int32_t(at + target.size())});
            at += target.size();
        } else {
            ++at;
        }
    }
    return found;
}

NSRange findAscii(std::string_view text, std::string_view target, NSStringCompareOptions options, NSRange within) {
    // A target longer than the range must leave here, or the subtraction below would put the last
    // start before the first.
    if (target.empty() || target.size() > within.length) return {NSUInteger(NSNotFound), 0};
    bool ignoreCase = options & NSCaseInsensitiveSearch;
    // The last start at which the target still fits: a range of {2, 5} and a target of 3 bytes
    // give starts 2 to 4.
    size_t first = within.location, last = NSMaxRange(within) - target.size();
    if (options & NSBackwardsSearch) {
        // Tests before it decrements, so the unsigned index visits last down to first and the loop
        // still ends when first is 0.
        for (size_t at = last + 1; at-- > first;)
            if (asciiMatchAt(text, at, target, ignoreCase)) return {at, target.size()};
    } else {
        for (size_t at = first; at <= last; ++at)
            if (asciiMatchAt(text, at, target, ignoreCase)) return {at, target.size()};
    }
    return {NSUInteger(NSNotFound), 0};
}

} // namespace

NSRange findString(std::string_view text, std::string_view target, NSStringCompareOptions options,
                   std::optional<NSRange> range) {
    if (isAscii(text) && isAscii(target)) {
        NSRange within = range.value_or(NSRange{0, text.size()});
        checkRange(within, int32_t(text.size()), "-[NSString rangeOfString:options:range:]");
        return findAscii(text, target, options, within);
    }
    icu::UnicodeString haystack = unicode(text);
    NSRange within = range.value_or(NSRange{0, NSUInteger(haystack.length())});
    checkRange(within, haystack.length(), "-[NSString rangeOfString:options:range:]");
    auto found = occurrences(haystack, unicode(target), options, int32_t(within.location), int32_t(NSMaxRange(within)));
    // This settles backward searches too: the forward scan finds at least one match if there is
    // one.
    if (found.empty()) return {NSUInteger(NSNotFound), 0};
    // Non-overlapping occurrences scanned from the left give the true last
    // one unless two overlap; scan backwards for that case.
    if (options & NSBackwardsSearch) {
        // In "ééé" the target "éé" is found at 0 from the left, but the last occurrence starts at
        // 1. matchEnd needs the target already folded.
        bool ignoreCase = options & NSCaseInsensitiveSearch;
        icu::UnicodeString needle = ignoreCase ? folded(unicode(target)) : unicode(target);
        for (int32_t at = int32_t(NSMaxRange(within)) - 1; at >= int32_t(within.location); --at) {
            // A match must not start inside a surrogate pair, unless the range itself starts
            // there.
            if (U16_IS_TRAIL(haystack.charAt(at)) && at > int32_t(within.location)) continue;
            int32_t end = matchEnd(haystack, at, int32_t(NSMaxRange(within)), needle, ignoreCase);
            if (end > at) return {NSUInteger(at), NSUInteger(end - at)};
        }
    }
    // The length is that of the text matched, not of the target: "STRASSE" found in "straße" gives
    // 6.
    return {NSUInteger(found.front().start), NSUInteger(found.front().end - found.front().start)};
}

std::string replaceOccurrences(std::string_view text, std::string_view target, std::string_view replacement,
                               NSStringCompareOptions options, NSRange range) {
    if (isAscii(text) && isAscii(target)) {
        checkRange(range, int32_t(text.size()), "-[NSString stringByReplacingOccurrencesOfString:withString:options:range:]");
        std::string out;
        // Everything before this position is already in the output. The range limits only the
        // search, so text outside it is copied too.
        size_t copied = 0;
        for (const Occurrence& occurrence : asciiOccurrences(text, target, options, range.location, NSMaxRange(range))) {
            out.append(text, copied, occurrence.start - copied);
            // The replacement need not be ASCII: its bytes go in as they are, and positions refer
            // to the source alone.
            out.append(replacement);
            copied = occurrence.end;
        }
        // The tail after the last match, or the whole text when nothing matched.
        out.append(text, copied);
        return out;
    }
    icu::UnicodeString source = unicode(text);
    checkRange(range, source.length(), "-[NSString stringByReplacingOccurrencesOfString:withString:options:range:]");
    auto found = occurrences(source, unicode(target), options, int32_t(range.location), int32_t(NSMaxRange(range)));
    // Without a match the input bytes go back as they came, with no round trip through UTF-16.
    if (found.empty()) return std::string(text);
    icu::UnicodeString with = unicode(replacement);
    icu::UnicodeString result;
    int32_t copied = 0;
    for (const Occurrence& occurrence : found) {
        result.append(source, copied, occurrence.start - copied);
        result.append(with);
        copied = occurrence.end;
    }
    result.append(source, copied, source.length() - copied);
    std::string out;
    result.toUTF8String(out);
    return out;
}

std::string replaceOccurrencesCaseInsensitive(std::string_view text, std::string_view target,
                                              std::string_view replacement) {
    // The range has to be counted in UTF-16 units: "é" is two bytes but one unit, and a range of 2
    // would be fatal in checkRange.
    return replaceOccurrences(text, target, replacement, NSCaseInsensitiveSearch,
                              NSRange{0, NSUInteger(unicode(text).length())});
}

} // namespace foundation
