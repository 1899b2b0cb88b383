/*
 * Finds and replaces literal text by working on UTF-16 copies of the UTF-8 input, so offsets agree
 * with NSString ranges. Both operations check their range and let one scanner collect matches from
 * left to right, with matchEnd deciding whether a match begins at a given position.
 * Case-insensitive search folds the target once but the text one code point at a time, because
 * folding can change lengths while results must be offsets into the unfolded text.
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
    // With the folded target "strasse" and the text "straße", the first four letters spell "stra",
    // ß adds "ss" and e completes it, so the match covers six code units although the target has
    // seven.
    icu::UnicodeString spelled;
    int32_t at = start;
    while (spelled.length() < target.length() && at < limit) {
        UChar32 c = text.char32At(at);
        int32_t next = at + U16_LENGTH(c);
        // A surrogate pair cut in two by the end of the range does not count as a match.
        if (next > limit) return -1;
        spelled += folded(icu::UnicodeString(c));
        at = next;
        // Stops at the first deviation. It also refuses half of an expansion: the target "s" does
        // not match "ß", whose folding "ss" is already too long.
        if (spelled.length() > target.length() || target.compare(0, spelled.length(), spelled) != 0) return -1;
    }
    return spelled == target ? at : -1;
}

struct Occurrence {
    int32_t start;
    int32_t end;
};

// Collects matches lying wholly within from and limit, which are offsets into the whole text. The
// next search starts where a match ended, so "aa" in "aaa" is found once, at 0.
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
            // Moves by whole code points, so a search never starts in the middle of a surrogate
            // pair.
            at += U16_LENGTH(text.char32At(at));
        }
    }
    return found;
}

// Compares by subtraction because location + length could wrap around for huge values. With a
// string of 5 units, location 3 and length 4 fail since 4 exceeds 5 - 3. Callers must run this
// before they narrow the range to int32_t.
void checkRange(NSRange range, int32_t length, const char* operation) {
    if (range.location > NSUInteger(length) || range.length > NSUInteger(length) - range.location)
        objc::fatal(std::string(operation) + ": range beyond the end of the string");
}

} // namespace

NSRange findString(std::string_view text, std::string_view target, NSStringCompareOptions options,
                   std::optional<NSRange> range) {
    icu::UnicodeString haystack = unicode(text);
    NSRange within = range.value_or(NSRange{0, NSUInteger(haystack.length())});
    checkRange(within, haystack.length(), "-[NSString rangeOfString:options:range:]");
    auto found = occurrences(haystack, unicode(target), options, int32_t(within.location), int32_t(NSMaxRange(within)));
    if (found.empty()) return {NSUInteger(NSNotFound), 0};
    // Non-overlapping occurrences scanned from the left give the true last
    // one unless two overlap; scan backwards for that case.
    if (options & NSBackwardsSearch) {
        bool ignoreCase = options & NSCaseInsensitiveSearch;
        icu::UnicodeString needle = ignoreCase ? folded(unicode(target)) : unicode(target);
        // Tries start positions from the right, so the first hit is the last occurrence: "aa" in
        // "aaa" gives 1 here, where the left-to-right scan only knows 0. The index is signed
        // because it drops to -1 when the range begins at 0.
        for (int32_t at = int32_t(NSMaxRange(within)) - 1; at >= int32_t(within.location); --at) {
            if (U16_IS_TRAIL(haystack.charAt(at)) && at > int32_t(within.location)) continue;
            int32_t end = matchEnd(haystack, at, int32_t(NSMaxRange(within)), needle, ignoreCase);
            if (end > at) return {NSUInteger(at), NSUInteger(end - at)};
        }
    }
    return {NSUInteger(found.front().start), NSUInteger(found.front().end - found.front().start)};
}

std::string replaceOccurrences(std::string_view text, std::string_view target, std::string_view replacement,
                               NSStringCompareOptions options, NSRange range) {
    icu::UnicodeString source = unicode(text);
    checkRange(range, source.length(), "-[NSString stringByReplacingOccurrencesOfString:withString:options:range:]");
    auto found = occurrences(source, unicode(target), options, int32_t(range.location), int32_t(NSMaxRange(range)));
    // Without a match the original bytes are returned, with no round trip through UTF-16.
    if (found.empty()) return std::string(text);
    icu::UnicodeString with = unicode(replacement);
    icu::UnicodeString result;
    int32_t copied = 0;
    // Copies the gap before each match, then the replacement. Matches were collected from the
    // source beforehand, so inserted text is not searched again.
    for (const Occurrence& occurrence : found) {
        result.append(source, copied, occurrence.start - copied);
        result.append(with);
        copied = occurrence.end;
    }
    // Runs to the end of the source, not of the range, so text behind the range is kept.
    result.append(source, copied, source.length() - copied);
    std::string out;
    result.toUTF8String(out);
    return out;
}

std::string replaceOccurrencesCaseInsensitive(std::string_view text, std::string_view target,
                                              std::string_view replacement) {
    // The length has to be counted in UTF-16 units: "é" is two bytes in UTF-8 but one unit, so
    // text.size() would fail the range check.
    return replaceOccurrences(text, target, replacement, NSCaseInsensitiveSearch,
                              NSRange{0, NSUInteger(unicode(text).length())});
}

} // namespace foundation
