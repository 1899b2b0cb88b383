/*
 * Builds the demo's HTML index as one string. shareOutPictures assigns each picture to the step
 * whose scenario lines made it, and demoIndexPage then writes the step cards, the screen
 * comparison and the table of hook rows into a single stream. The write functions append to that
 * stream in page order, so each must close the elements it opens. Text that comes from data passes
 * through escaped on its way in, while caption returns finished markup that must not be escaped
 * again.
 */
#include "sim/DemoIndex.h"

#include "simhost/peers/calendar/CalendarPeerClasses.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace sim {

namespace {

// Works character by character, so the ampersand of an entity it has just written is not escaped a
// second time: a<b becomes a&lt;b. Single quotes are left alone, so attributes filled from this
// must use double quotes. Bytes of UTF-8 characters pass through unchanged.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Counts newlines, so a last line without one would not be counted and later steps would be
// shifted.
int lineCount(std::string_view lines) { return static_cast<int>(std::count(lines.begin(), lines.end(), '\n')); }

// The demo's phone is 375 points wide at scale 2, so 750 pixels, and a third of that is 250.
constexpr int kFrameWidth = 250;  // pixels of a picture on the page (a phone at a third of its pixels)
constexpr int kStepMinimumWidth = 420;  // room for the scenario lines under a single picture

// Cards as wide as their pictures side by side where the window has room;
// in a narrower window a card takes the width there is, its pictures wrap
// and shrink to it, and the hook table scrolls inside its own box.
constexpr const char* kStyle = R"css(
body { font: 14px/1.45 sans-serif; margin: 24px; background: #f3f3f6; color: #1d1d22; }
h1 { font-size: 20px; margin: 0 0 4px; }
.steps { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-start; margin: 16px 0 32px; }
.step { background: #fff; border-radius: 8px; padding: 12px; box-shadow: 0 1px 3px rgba(0, 0, 0, .15);
        box-sizing: border-box; max-width: 100%; min-width: 0; }
.step h2 { font-size: 15px; margin: 0 0 8px; }
.frames { display: flex; flex-wrap: wrap; gap: 8px; }
figure { margin: 0; max-width: 100%; }
figure img { display: block; border-radius: 4px; max-width: 100%; height: auto; }
figcaption { font-size: 12px; color: #555; margin-top: 2px; overflow-wrap: anywhere; }
pre { font-size: 11px; background: #f0f0f4; padding: 6px 8px; margin: 8px 0 0; white-space: pre-wrap; overflow-wrap: anywhere; }
.hooks { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; background: #fff; }
th, td { border: 1px solid #d8d8de; padding: 3px 8px; text-align: left; vertical-align: top; font-size: 13px; }
td.number { text-align: right; }
.missing { color: #a03030; }
.peer { color: #555; }
details.texts { font-size: 11px; margin-top: 2px; max-width: 250px; }
details.texts summary { cursor: pointer; color: #555; }
details.texts summary.under, .texts li.under { color: #a03030; font-weight: bold; }
.texts ul { margin: 2px 0 0; padding-left: 14px; }
.texts li.explained { color: #8a5a00; }
.texts .why { display: block; font-weight: normal; color: #666; }
.screens { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-end; margin: 8px 0 32px; }
@media (max-width: 600px) {
  body { margin: 12px; }
  .step { padding: 8px; }
}
)css";

// Returns markup. A still taken at 0 seconds gets no time, while a range shows its start even when
// that is 0. The state is optional, and state 0 is a real state, so the test is for presence and
// not for the value.
std::string caption(const Picture& picture) {
    std::ostringstream text;
    text << escaped(picture.fileName) << " &middot; ";
    if (picture.state) text << "state " << *picture.state;
    else text << "no module";
    if (picture.until)
        text << " &middot; " << picture.at << " to " << *picture.until << " s into the animations, " << picture.frames
             << " frames drawn";
    else if (picture.at > 0) text << " &middot; " << picture.at << " s into the animations";
    return text.str();
}

// Uses a stream of its own so that the fixed one-decimal format does not stick to the page's
// stream and change later numbers. 4.54 becomes 4.5:1; because of the rounding, a ratio just under
// its threshold can look equal to it.
std::string ratioText(double ratio) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    text << ratio << ":1";
    return text.str();
}

// Gives the first line of a text, at most 28 bytes plus an ellipsis. Escape the result and not the
// input, or the cut could fall inside an entity.
std::string shortened(const std::string& text) {
    constexpr size_t kMost = 28;
    std::string line = text.substr(0, text.find('\n'));
    // An image inside the text (the weather's icon) stands as U+FFFC.
    for (size_t at; (at = line.find("\xEF\xBF\xBC")) != std::string::npos;) line.erase(at, 3);
    // A line of nothing but spaces finds no other character, and the erase then empties it.
    line.erase(0, line.find_first_not_of(' '));
    if (line.size() <= kMost) return line;
    // The limit is in bytes. If a two-byte character occupies bytes 27 and 28, the byte at 28 is a
    // continuation, so the cut steps back to 27 and the whole character is left out.
    size_t cut = kMost;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // a whole UTF-8 character
    return line.substr(0, cut) + "\u2026";
}

// The contrast of each text the still shows, lowest first; the summary
// counts what falls under its threshold, for no rule of the module's
// (flagged) or for one (explained).
void writeTexts(std::ostringstream& page, const Picture& picture) {
    // Ranges and pictures without texts get no list.
    if (picture.until || picture.texts.empty()) return;
    std::vector<const TextContrast*> texts;
    for (const TextContrast& text : picture.texts) texts.push_back(&text);
    // Measured texts come first, by rising ratio, and those in motion go to the end in their
    // original order. The first entry is therefore the lowest measured ratio whenever anything was
    // measured.
    std::stable_sort(texts.begin(), texts.end(), [](const TextContrast* a, const TextContrast* b) {
        return !a->inMotion && (b->inMotion || a->ratio < b->ratio);
    });
    int under = 0, explained = 0, moving = 0;
    for (const TextContrast* text : texts) {
        // A text in motion counts as neither passing nor failing, so the three counters never
        // overlap.
        if (text->inMotion) ++moving;
        else if (!text->passes()) (text->reason.empty() ? under : explained)++;
    }
    // Five texts with one in motion and one failing without a reason read "4 texts measured", the
    // lowest ratio, "1 under the threshold" and "1 in motion".
    page << "<details class=\"texts\"><summary" << (under ? " class=\"under\"" : "") << ">" << texts.size() - moving
         << " texts measured";
    // When every text is in motion the first entry has no measured ratio to show.
    if (texts.size() > static_cast<size_t>(moving)) page << ", lowest " << ratioText(texts.front()->ratio);
    if (under) page << ", " << under << " under the threshold";
    if (explained) page << ", " << explained << " under by the module's rule";
    if (moving) page << ", " << moving << " in motion";
    page << "</summary><ul>\n";
    for (const TextContrast* text : texts) {
        // Moving and passing texts get no class; of the failing ones, a reason decides between the
        // two styles.
        const char* kind = text->inMotion || text->passes() ? "" : text->reason.empty() ? " class=\"under\"" : " class=\"explained\"";
        page << "<li" << kind << ">" << escaped(shortened(text->text)) << " &middot; ";
        if (text->inMotion) page << "in motion, not measured";
        else page << ratioText(text->ratio) << " (" << text->points << " pt, needs " << ratioText(text->threshold()) << ")";
        if (!text->inMotion && !text->passes())
            page << "<span class=\"why\">" << (text->reason.empty() ? "under the threshold with the shipped defaults" : escaped(text->reason))
                 << "</span>";
        page << "</li>\n";
    }
    page << "</ul></details>";
}

void writeStep(std::ostringstream& page, const ShownStep& shown) {
    // A step without pictures is laid out as if it had one.
    size_t frames = std::max<size_t>(1, shown.pictures.size());
    // The card's widest: its pictures side by side, and its padding of 12
    // on each side (the style's max-width narrows it to the window).
    int width = std::max(static_cast<int>(frames) * (kFrameWidth + 8) - 8, kStepMinimumWidth) + 2 * 12;
    page << "<section class=\"step\" style=\"width: " << width << "px\">\n<h2>" << escaped(shown.step->name)
         << "</h2>\n<div class=\"frames\">\n";
    for (const Picture& picture : shown.pictures) {
        page << "<figure><a href=\"" << escaped(picture.fileName) << "\"><img src=\"" << escaped(picture.fileName)
             << "\" width=\"" << kFrameWidth << "\" alt=\"" << escaped(picture.fileName) << "\"></a><figcaption>"
             << caption(picture) << "</figcaption>";
        writeTexts(page, picture);
        page << "</figure>\n";
    }
    page << "</div>\n<pre>" << escaped(shown.step->lines) << "</pre>\n</section>\n";
}

// The screens side by side at one scale, a point of each the same size on
// the page, so the sizes compare as the devices do.
void writeScreens(std::ostringstream& page, const std::vector<ScreenShot>& screens) {
    if (screens.empty()) return;
    // 320 points become 160 pixels and 1024 become 512; 375 gives 187.5, which the cast cuts to
    // 187.
    constexpr double kPixelsPerPoint = 0.5;
    page << "<h2>One moment on several screens</h2>\n<p>Music with a notification listed (state 3), booted on each "
            "screen: every placement of the module is a share of the screen. Shown at half a pixel per point.</p>\n"
         << "<div class=\"screens\">\n";
    for (const ScreenShot& shot : screens) {
        const DemoScreen& screen = *shot.screen;
        // Worked out from the screen by the same function the scenario uses, so the link matches
        // the file written.
        std::string name = screenPictureName(screen);
        page << "<figure>";
        if (shot.written)
            page << "<a href=\"" << escaped(name) << "\"><img src=\"" << escaped(name) << "\" width=\""
                 << static_cast<int>(screen.width * kPixelsPerPoint) << "\" alt=\"" << escaped(name) << "\"></a>";
        else
            page << "<p class=\"missing\">not drawn: see system.log</p>";
        page << "<figcaption>" << escaped(screen.name) << ": " << screen.width << " x " << screen.height << " points at "
             << screen.scale << "</figcaption></figure>\n";
    }
    page << "</div>\n";
}

// One line of the hook table. The row pointers lead into the vector of missing rows in
// writeHookTable, which must not change or go away while the groups are in use.
struct GroupRows {
    std::vector<std::string> classes;
    int replaced = 0;
    int added = 0;
    std::vector<const InstalledRow*> missing;
    std::vector<const InstalledRow*> withCalendar;  // rows the calendar peer's classes would take

    // Keeps the classes in the order first seen, each once.
    void noteClass(const std::string& cls) {
        if (std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(cls);
    }
};

void writeHookTable(std::ostringstream& page, const std::vector<InstalledRow>& declared,
                    const std::vector<InstalledRow>& installed) {
    page << "<h2>The module's hook rows</h2>\n";
    if (declared.empty() && installed.empty()) {
        page << "<p>The module was not loaded: it installed nothing.</p>\n";
        return;
    }
    std::vector<InstalledRow> missing = rowsNotInstalled(declared, installed);
    // Ordered by group number, which gives the table its order. Looking up a number creates its
    // group.
    std::map<int, GroupRows> groups;
    // Declared rows go first, so a group of which nothing was installed still gets its line.
    for (const InstalledRow& row : declared) groups[row.group].noteClass(row.cls);
    for (const InstalledRow& row : installed) {
        GroupRows& group = groups[row.group];
        group.noteClass(row.cls);
        (row.added ? group.added : group.replaced)++;
    }
    size_t withCalendar = 0;
    for (const InstalledRow& row : missing) {
        // The calendar peer's rows wait for that peer: not a failure.
        bool calendars = simhost::peers::calendar::bringsClass(row.cls);
        (calendars ? groups[row.group].withCalendar : groups[row.group].missing).push_back(&row);
        // Adds one for a calendar row and nothing otherwise. With five rows missing, two of them
        // the calendar's, the summary says 3 not installed and 2 more to come.
        withCalendar += calendars;
    }

    InstalledCounts counts = countRows(installed);
    page << "<p>Installed: " << counts.replaced << " replaced, " << counts.added << " added. Not installed: "
         << missing.size() - withCalendar << " (rows the module declares whose peer, class or method is not there)";
    if (withCalendar) page << "; " << withCalendar << " more come with the calendar module, which this device does not have";
    page << ".</p>\n"
         << "<div class=\"hooks\"><table>\n<tr><th>group</th><th>host classes</th><th>replaced</th><th>added</th><th>not installed</th></tr>\n";
    for (const auto& [number, group] : groups) {
        page << "<tr><td class=\"number\">" << number << "</td><td>";
        for (size_t i = 0; i < group.classes.size(); ++i) page << (i ? ", " : "") << escaped(group.classes[i]);
        page << "</td><td class=\"number\">" << group.replaced << "</td><td class=\"number\">" << group.added
             << "</td><td class=\"missing\">";
        auto rowText = [&](const InstalledRow& row) {
            return escaped(row.cls) + " " + escaped(row.selector) + " (" + (row.added ? "added" : "replaced") + ")";
        };
        for (size_t i = 0; i < group.missing.size(); ++i) page << (i ? "<br>" : "") << rowText(*group.missing[i]);
        // The break is also needed before the first calendar row when ordinary missing rows stand
        // above it in the same cell.
        for (size_t i = 0; i < group.withCalendar.size(); ++i)
            page << (i || !group.missing.empty() ? "<br>" : "") << "<span class=\"peer\">" << rowText(*group.withCalendar[i])
                 << ": with the calendar module</span>";
        page << "</td></tr>\n";
    }
    page << "</table></div>\n";
}

} // namespace

std::vector<ShownStep> shareOutPictures(const std::vector<DemoStep>& steps, const std::vector<Picture>& pictures) {
    std::vector<ShownStep> shown;
    int first = 1;  // the first line of the step in the joined scenario
    for (const DemoStep& step : steps) {
        int end = first + lineCount(step.lines);
        ShownStep entry{&step, {}};
        for (const Picture& picture : pictures)
            if (picture.line >= first && picture.line < end) entry.pictures.push_back(picture);
        shown.push_back(std::move(entry));
        first = end;
    }
    return shown;
}

// Follows the step pointers and screen pointers of its arguments, so what they point at must still
// exist. The sections for screens and hooks take care of empty input themselves: no screens leaves
// the section out, no rows gives a sentence in place of the table.
std::string demoIndexPage(const std::vector<ShownStep>& steps, const std::vector<ScreenShot>& screens,
                          const std::vector<InstalledRow>& declared, const std::vector<InstalledRow>& installed) {
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Quorvel: the demo</title>\n"
         << "<style>" << kStyle << "</style>\n</head>\n<body>\n<h1>Quorvel: the demo</h1>\n"
         << "<p>The lock screen of the simulated host with the module loaded, step by step: each picture with the "
            "lock-screen state the module held when it was drawn, each step with the scenario lines that made it.</p>\n"
         << "<div class=\"steps\">\n";
    for (const ShownStep& step : steps) writeStep(page, step);
    page << "</div>\n";
    writeScreens(page, screens);
    writeHookTable(page, declared, installed);
    page << "</body>\n</html>\n";
    return page.str();
}

} // namespace sim
