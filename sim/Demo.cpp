/*
 * Holds the demo's scenario text and the screens it is repeated on. demoSteps keeps the script in
 * named pieces and demoScenario joins them into one run, in which each step starts from the state
 * the step before left. screenScenario builds a separate, shorter script for one screen and takes
 * its output names from screenPictureName, so that whoever looks for the picture can work out the
 * same name.
 */
#include "sim/Demo.h"

namespace sim {

// The order of the steps is part of the script. The cleared-notification step starts no music
// because the artwork step left it playing, and the expanded-notification step sends no
// notification because the step before leaves three listed. When adding or moving a step, check
// what it inherits and what it leaves: the today view, for instance, returns to the main page at
// its end.
const std::vector<DemoStep>& demoSteps() {
    // Each raw string opens with its first line directly after the parenthesis and closes after a
    // newline. An extra blank line would count as a scenario line, and a missing last newline
    // would run two steps together. The views in DemoStep point at these literals, which live as
    // long as the program.
    static const std::vector<DemoStep> steps{
        {"The lock screen", R"scn(# ColorFlow 3 is installed and colours the lock screen when it announces
# colours (see below). Nothing is listed yet: state 0, with the module's
# clock, date, weather and battery gauge in the date view.
peer colorflow installed
peer colorflow-lockscreen on
load
advance 1
snapshot 01-lock-screen.png
dump 01-lock-screen.json
)scn"},
        {"A notification arrives", R"scn(# State 1. The banner takes the colour of the application's icon.
notify Messages "Ada" "Lunch at one? The usual place." icon-messages.png
advance 1
snapshot 02-notification.png
)scn"},
        {"Music with artwork", R"scn(# State 3: the media controls in the module's layout, with shuffle at
# the front of the transport row, switched on, and repeat at its end,
# stepped to "repeat one"; behind the whole lock screen the artwork,
# blurred and darkened so that the white texts over it stay legible.
play "Evening Light" "The Harbour Lines" artwork-dusk.png
tap shuffle
tap repeat
tap repeat
tap repeat
advance 2
snapshot 03-music.png
dump 03-music.json
)scn"},
        {"The notification cleared", R"scn(# State 2: media controls alone, the artwork back at its full size.
# The background pans slowly (a sweep takes 40 seconds): it is shown
# where it is heading, then 10 and 20 seconds on, and moving over those
# 20 seconds, a frame every quarter of a second.
clear
advance 1
snapshot 04-music-alone.png
snapshot 04-pan-10s.png at 10
snapshot 04-pan-20s.png at 20
snapshot 04-pan.webp at 0 to 20 every 0.25
)scn"},
        {"The today view", R"scn(# State 4, with a widget card styled by the module.
page today
widget "Up Next"
advance 1
snapshot 05-today.png
page main
advance 1
)scn"},
        {"ColorFlow colours on and off", R"scn(# ColorFlow 3 announces colours for the artwork; the labels take them,
# and give them back when it reverts.
colorflow colorize "#F6C28B" "#3B0D3A" "#6B2A5C" light
advance 1
snapshot 06-colorflow-on.png
colorflow revert
advance 1
snapshot 06-colorflow-off.png
)scn"},
        {"Low power and charging", R"scn(# The battery gauge with the music stopped (state 0): low power mode at
# 15 %, then charging at 40 %.
stop
advance 1
lowpower on
battery 0.15 unplugged
advance 1
snapshot 07-low-power.png
lowpower off
battery 0.4 charging
advance 1
snapshot 07-charging.png
# The bolt pulses: a second to half its size, a second back.
snapshot 07-bolt-pulse.webp at 0 to 2
battery 0.8 unplugged
)scn"},
        {"The passcode keypad", R"scn(# The keypad styled by the module, with the digit 5 held down.
passcode
press 5
advance 1
snapshot 08-passcode.png
release 5
passcode off
advance 1
)scn"},
        {"A state change, frame by frame", R"scn(# A notification arrives (state 0 to 1) and the labels spring to their
# new places: the presentation 0.05, 0.15 and 0.3 seconds in, then
# settled; then the whole spring at the frame rate.
notify Mail "Bob" "The quarterly report is ready for review."
snapshot 09-state-change.webp at 0 to 0.6
snapshot 09-state-change-0.05s.png at 0.05
snapshot 09-state-change-0.15s.png at 0.15
snapshot 09-state-change-0.3s.png at 0.3
advance 1
snapshot 09-state-change-settled.png
clear
advance 1
)scn"},
        {"A song change, frame by frame", R"scn(# Music plays; then the next song's artwork dissolves into the
# background over the old one, in stills and at the frame rate.
play "Evening Light" "The Harbour Lines" artwork-dusk.png
advance 2
play "Sea Glass" "The Harbour Lines" artwork-sea.png
snapshot 10-song-change.webp at 0 to 0.6
snapshot 10-song-change-0.1s.png at 0.1
snapshot 10-song-change-0.3s.png at 0.3
snapshot 10-song-change-0.5s.png at 0.5
advance 2
snapshot 10-song-change-settled.png
stop
advance 1
)scn"},
        {"Banners coloured by their icons", R"scn(# Three applications, three icon colours.
notify Maps "Turn left" "In 200 m onto Harbour Road."
notify Mail "Bob" "The quarterly report is ready for review."
notify Calendar "Standup" "In 10 minutes, room 4"
advance 1
snapshot 11-styled-banners.png
)scn"},
        {"An expanded notification", R"scn(expand 1
advance 1
snapshot 12-expanded-notification.png
collapse
clear
advance 1
)scn"},
        {"A banner without its header", R"scn(set kQVLCellHeadersRemoved true
advance 0
notify Maps "Arriving" "Your destination is on the right."
advance 1
snapshot 13-removed-header.png
clear
set kQVLCellHeadersRemoved false
advance 1
)scn"},
        {"The notification band", R"scn(# The notification list in the band the settings give it: here the
# lower half of the screen.
set kQVLNotificationOriginY 0.5
set kQVLNotificationHeight 0.4
notify Mail "Bob" "The report is ready for review."
advance 1
snapshot 14-notification-band.png
)scn"},
    };
    return steps;
}

std::string demoScenario() {
    std::string text;
    for (const DemoStep& step : demoSteps()) text += step.lines;
    return text;
}

// Width and height are in points; the scale is the pixels per point. The width and height also
// make the file name, so two entries of the same size would write to the same picture even with
// different scales.
const std::vector<DemoScreen>& demoScreens() {
    static const std::vector<DemoScreen> screens{
        {"a small phone", 320, 568, 2},
        {"the demo's phone", 375, 667, 2},
        {"a large phone", 414, 896, 3},
        {"a tablet", 1024, 768, 2},
    };
    return screens;
}

namespace {
// Writes a number without needless zeros, for scenario lines and file names. std::to_string gives
// six decimals, so finer fractions are rounded.
std::string number(double value) {
    std::string text = std::to_string(value);
    // 375 arrives as 375.000000 and is cut to "375." here, then loses its point below; 0.5 ends as
    // "0.5". The point stops the cut, so the zeros of a whole number such as 320 or 100 survive.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}
} // namespace

// A screen of 320 by 568 gives 15-screen-320x568.png.
std::string screenPictureName(const DemoScreen& screen) {
    return "15-screen-" + number(screen.width) + "x" + number(screen.height) + ".png";
}

std::string screenScenario(const DemoScreen& screen) {
    std::string picture = screenPictureName(screen);
    // Drops the four characters of ".png", so 15-screen-320x568.png is paired with
    // 15-screen-320x568.json.
    std::string dump = picture.substr(0, picture.size() - 4) + ".json";
    // The screen line comes first because the size is a boot setting and must be known before the
    // module loads; the large phone gives "screen 414 896 3". The fixed lines repeat the peers and
    // the load, since this script runs on its own and inherits nothing from the demo's steps.
    return "screen " + number(screen.width) + " " + number(screen.height) + " " + number(screen.scale) + "\n" +
           R"scn(peer colorflow installed
peer colorflow-lockscreen on
load
advance 1
notify Messages "Ada" "Lunch at one? The usual place." icon-messages.png
advance 1
play "Evening Light" "The Harbour Lines" artwork-dusk.png
advance 2
)scn" + "snapshot " + picture + "\ndump " + dump + "\n";
}

} // namespace sim
