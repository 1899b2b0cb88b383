#include "sim/Demo.h"

namespace sim {

const char* const kDemoScenario = R"scn(# A lock screen through its states.
load
advance 1
snapshot 01-lock-screen.png
dump 01-lock-screen.json

notify Messages "Ada" "Lunch at one? The usual place." icon-messages.png
advance 1
snapshot 02-notification.png

play "Evening Light" "The Harbour Lines" artwork-dusk.png
advance 2
snapshot 03-media-and-notification.png
dump 03-media-and-notification.json

clear
advance 1
snapshot 04-media.png

# The media controls laid out by the shipped defaults, with shuffle
# switched on and repeat stepped to its first mode.
tap shuffle
tap repeat
advance 1
snapshot 04-media-shuffle-repeat.png
dump 04-media-shuffle-repeat.json

battery 0.35 charging
advance 1
snapshot 05-charging.png

page today
advance 1
snapshot 06-today.png
page main
advance 1

screen off
advance 5
screen on
advance 1
snapshot 07-screen-on.png
dump 07-screen-on.json

# The notification list in the band the settings give it (here the lower
# half of the screen, with no media playing), then the passcode keypad,
# styled, with a digit held.
stop
set kQVLNotificationOriginY 0.5
set kQVLNotificationHeight 0.4
notify Mail "Bob" "The report is ready for review."
advance 1
snapshot 08-notification-band.png
clear
advance 1
passcode
press 5
advance 1
snapshot 09-passcode.png

# Notification cells and widgets: banners coloured from their applications'
# icons, an expanded notification, a banner without its header, widget
# cards on the today page. (The Messages banner above keeps the colour
# first sampled for its title, from the sample icon's transparent corner.)
passcode off
unset kQVLNotificationOriginY
unset kQVLNotificationHeight
battery 0.8 unplugged
notify Maps "Turn left" "In 200 m onto Harbour Road."
notify Mail "Bob" "The quarterly report is ready for review."
notify Calendar "Standup" "In 10 minutes, room 4"
advance 1
snapshot 10-styled-banners.png
expand 1
advance 1
snapshot 11-expanded-notification.png
collapse
clear
set kQVLCellHeadersRemoved true
advance 0
notify Maps "Arriving" "Your destination is on the right."
advance 1
snapshot 12-removed-header.png
set kQVLCellHeadersRemoved false
advance 0
page today
widget "Up Next"
widget "Weather"
advance 1
snapshot 13-widget-cards.png
page main
advance 1

# The module's clock, date, weather line and battery gauge in each
# lock-screen state with the shipped defaults, then the gauge on external
# power and in low-power mode.
clear
advance 1
snapshot 14-clock-nothing-listed.png
notify Messages "Ada" "See you at one."
advance 1
snapshot 15-clock-notifications.png
play "Evening Light" "The Harbour Lines" artwork-dusk.png
advance 2
snapshot 16-clock-media-and-notifications.png
clear
advance 1
snapshot 17-clock-media.png
stop
advance 1
page today
advance 1
snapshot 18-clock-today.png
page main
advance 1
battery 0.62 charging
advance 1
snapshot 19-gauge-charging.png
battery 0.18 unplugged
lowpower on
advance 1
snapshot 20-gauge-low-power.png
lowpower off
battery 0.8 unplugged
advance 1

# The artwork as the lock screen's background: blurred and tinted behind
# the media controls as it is shown 1.5 seconds after the song starts,
# three moments of its slow pan (a sweep takes 40 seconds; a snapshot
# without a moment would show where the pan is heading), then the cross
# dissolve to a second song's artwork.
clear
play "Evening Light" "The Harbour Lines" artwork-dusk.png
advance 1
snapshot 21-artwork-background.png at 0.5
snapshot 22-artwork-pan-10s.png at 10
snapshot 22-artwork-pan-20s.png at 20
snapshot 22-artwork-pan-30s.png at 30
play "Morning Tide" "The Harbour Lines" artwork-sea.png
snapshot 23-artwork-dissolve-0.2s.png at 0.2
snapshot 23-artwork-dissolve-0.4s.png at 0.4
advance 1
snapshot 24-second-song.png
)scn";

} // namespace sim
