#pragma once
// What the lock screen holds now, found as a tester would find it in a
// dump: views by their class and instance variables, walked from the
// host's window. The scenario layer asks before an event that acts on one
// thing (a listed notification, a widget card, a held digit), so that an
// event finding nothing says so instead of passing silently.

namespace simhost {
class Host;
}

namespace sim {

// Notifications listed on the lock screen now (cells of the list).
int listedNotificationCount(const simhost::Host& host);
// Widget cards on the today page.
int widgetCardCount(const simhost::Host& host);
bool passcodeKeypadShown(const simhost::Host& host);
// The keypad's button for the digit is held down (pressed, not released).
bool digitHeld(const simhost::Host& host, int digit);

} // namespace sim
