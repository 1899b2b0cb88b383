#pragma once
// The host side of `quorvel-sim serve`: one boot of the simulated
// home-screen process, with the module, on the system clock, driven by the
// thread that runs it (the host is main-thread only; HTTP threads hand
// their work over with callOnHost). It turns the main run loop and, while
// a page watches the feed, draws the lock screen whenever the picture may
// have changed: at the animation's pace while animations run (FramePace.h),
// and not at all while nothing moves. While no page watches, nothing is
// drawn: the loop runs the host's timers and the requests and publishes the
// rest every kUnwatchedTurnSeconds.
// Frames (FrameEncoding.h), the lock-screen state, the user's settings and
// the local notifications posted go to the feed.
//
// Events are scenario lines played through the scenario layer, so a button
// runs the same code as that line in a scenario file; settings are written
// as the `set` command writes them (the user plist, then the system-wide
// change notification), so they reach the module as the settings bundle's
// do, and a change made by another process (`quorvel-sim prefs set`)
// reaches the pane the same way.

#include "quartz/CGImage.h"
#include "sim/Json.h"
#include "sim/Session.h"
#include "sim/serve/FramePace.h"
#include "sim/serve/PreviewFeed.h"
#include "sim/serve/SettingsPane.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim::serve {

// What a request to the host came to, and the JSON answer: the result, or
// {"error": why}.
struct HostAnswer {
    enum class Outcome { Done, Refused, Unknown };
    Outcome outcome = Outcome::Done;
    Json body;
};

// While no page watches, the loop publishes the state and the log this
// often (a page that comes is woken for at once).
inline constexpr double kUnwatchedTurnSeconds = 0.25;

class LivePreview {
public:
    // `root` must be laid out (DeviceLayout.h).
    LivePreview(std::filesystem::path root, PreviewFeed& feed);
    ~LivePreview();

    // Boots the host in the machine's time zone, loads the module, shows
    // the lock screen and publishes the first frame. On the system clock,
    // as `serve` runs it; on the virtual clock time moves only as far as
    // turn() moves it and a turn never waits, so a run of requests plays
    // the same each time (the fuzz target's).
    enum class Clock { System, Virtual };
    void boot(Clock clock = Clock::System);

    // Turns the run loop for about `seconds`, then publishes what changed;
    // with Drawing::Skipped all but the picture (the fuzz target's turns,
    // whose time belongs to the requests); with Drawing::WhileWatched the
    // picture only if a page watches when the turn ends (one that left
    // during the turn gets no last frame drawn for nobody).
    enum class Drawing { Done, Skipped, WhileWatched };
    void turn(double seconds, Drawing drawing = Drawing::Done);
    // Turns until `stop` is set, drawing only while a page watches.
    void runUntil(const std::atomic<bool>& stop);
    // Any thread: a page has started watching; the host draws a frame for
    // it at once, whatever the last one showed.
    void pageArrived();

    // The presentation now, as a frame shows it; null before the boot.
    objc::Ref<CGImage> picture() const;

    // Requests, on the host's thread.
    // The pane: the catalogue's groups with the user's values, the sample
    // images an event may name and the weather the device holds.
    Json pane() const;
    HostAnswer writeSetting(const std::string& key, const Json& value);
    HostAnswer removeSetting(const std::string& key);
    // One scenario line of an event command (notify, play, page, battery,
    // lock...); commands that set up the boot, write files, move the clock
    // or change settings are refused.
    HostAnswer playEvent(const std::string& line);
    // What the platform's date formatter makes of a label's format now,
    // in the device's locale and time zone, with its line-break marks as
    // line breaks: {"text"}, or {"text": null} for a pattern it cannot format.
    Json formatNow(const std::string& pattern) const;

private:
    void publishFrame(bool force);
    void publishState();
    void publishSettings();
    void publishPosted();
    // Seconds until the next frame is worth drawing; 0 when it is due.
    double secondsToNextFrame() const;

    std::filesystem::path root_;
    PreviewFeed& feed_;
    SettingsPane pane_;
    std::unique_ptr<Session> session_;
    uint64_t itemsAtLastFrame_ = 0;
    double lastFrameTime_ = 0;
    FramePace pace_;            // of the last frame drawn
    double nextFrameTime_ = 0;  // while animating: when the picture has moved a pixel
    std::vector<uint8_t> lastFrame_;
    std::string lastState_;
    uint64_t settingsObserver_ = 0;
};

// The zone the machine's clock is shown in: $TZ, /etc/timezone or the zone
// /etc/localtime links to; "UTC" when none says.
std::string machineTimeZone();

} // namespace sim::serve
