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
//
// After a change of the user settings the module takes most of them up
// only when it next builds the lock screen, as on the device. So that the
// picture shows the change at once, the preview locks anew (unlock, then
// lock, as the device does after the next lock) and plays again the
// events the new lock screen would have lost: the notifications listed,
// the page, the keypad, the widget cards. What the process keeps (the
// playing item, the power, the weather) stays as it is. A fresh host
// cannot be booted instead: the module installs itself once per process
// and keeps its shared stores for the process's life. With
// Apply::Live the preview leaves the lock screen alone, so the picture
// shows a change only when the module picks it up by itself.

#include "quartz/CGImage.h"
#include "sim/Json.h"
#include "sim/Session.h"
#include "sim/SettingsFile.h"
#include "sim/serve/FramePace.h"
#include "sim/serve/PreviewFeed.h"
#include "sim/serve/SettingsHistory.h"
#include "sim/serve/SettingsPane.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim::serve {

// What a request to the host came to, and the JSON answer: the result, or
// {"error": why}. Busy: another process holds the settings file's lock, so
// nothing was written; the same request may be tried again.
struct HostAnswer {
    enum class Outcome { Done, Refused, Unknown, Busy };
    Outcome outcome = Outcome::Done;
    Json body;
};

// A frame still drawing after this long is dropped (the last one stays),
// so requests waiting for the host are answered and a stop is not held up.
inline constexpr double kFrameBudgetSeconds = 2;
// Changes that come faster (a dragged slider) are taken up together: at
// most this many new lock screens a second.
inline constexpr double kRelocksPerSecond = 5;
// After a new lock screen, frames show where its opening animations end
// (for at most this long: an animation may repeat for ever), so a change
// does not play the lock screen's entrance and the events again.
inline constexpr double kSettleSeconds = 5;

// When a change of the settings shows: after the next lock (at once, the
// preview locking anew), or when the running lock screen picks it up.
enum class Apply { AtNextLock, Live };
// "next-lock" and "live", as the page and the state name them.
const char* applyName(Apply apply);
std::optional<Apply> applyNamed(const std::string& name);

// While no page watches, the loop publishes the state and the log this
// often (a page that comes is woken for at once).
inline constexpr double kUnwatchedTurnSeconds = 0.25;

class LivePreview {
public:
    // `root` must be laid out (DeviceLayout.h).
    LivePreview(std::filesystem::path root, PreviewFeed& feed);
    ~LivePreview();

    // Boots the host in the machine's time zone, loads the module and
    // shows the lock screen; the first frame is drawn by the first turn
    // that draws, or for the first page that watches. On the system clock,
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
    // Turns until `stop` is set, drawing only while a page watches; a
    // frame being drawn when it is set is dropped.
    void runUntil(const std::atomic<bool>& stop);
    // Any thread: a page has started watching; the host draws a frame for
    // it at once, whatever the last one showed.
    void pageArrived();

    // The lock screen now, as a frame shows it; null before the boot.
    objc::Ref<CGImage> picture() const;

    // Requests, on the host's thread; none of them waits for another
    // process (a settings write answers Busy instead).
    // The pane: the catalogue's groups with the user's values, the sample
    // images an event may name and the weather the device holds.
    Json pane() const;
    // Every change of the settings below is a step that undo() takes back.
    HostAnswer writeSetting(const std::string& key, const Json& value);
    HostAnswer removeSetting(const std::string& key);
    // The user settings as the device's plist, as `prefs export` writes
    // them; nothing when the file cannot be read.
    std::optional<std::vector<uint8_t>> exportSettings() const;
    // Replaces the user settings with a plist, as `prefs import` does;
    // refused, writing nothing, unless it is a settings plist.
    HostAnswer importSettings(const std::vector<uint8_t>& plist, const std::string& name);
    // Back to the defaults: the settings of one group of the pane
    // ("Time label"), or all of them when `group` is empty.
    HostAnswer resetSettings(const std::string& group);
    HostAnswer undo();
    HostAnswer redo();
    // The shipped looks: [{"name", "title", "description"}]; choosing one
    // imports its plist from the root, a step like any import.
    Json themes() const;
    HostAnswer applyTheme(const std::string& name);
    // One scenario line of an event command (notify, play, page, battery,
    // lock...); commands that set up the boot, write files, move the clock
    // or change settings are refused.
    HostAnswer playEvent(const std::string& line);
    // What the platform's date formatter makes of a label's format now,
    // in the device's locale and time zone, with its line-break marks as
    // line breaks: {"text"}, or {"text": null} for a pattern it cannot format.
    Json formatNow(const std::string& pattern) const;
    // What a scenario's `dump` writes now: the views, controllers and
    // objects of the lock screen, the runtime store.
    Json dump();
    void setApply(Apply apply);
    Apply apply() const { return apply_; }
    const std::filesystem::path& root() const { return root_; }

private:
    HostAnswer changeSettings(const std::function<SettingsChange()>& change, Json answer);
    HostAnswer restore(std::optional<SettingsBytes> settings, const char* nothing);
    Json historyCounts() const;
    void settingsChanged();
    void scheduleRelock();
    void relockIfDue();
    void relock();
    void replay(const std::string& line);
    void endSettlingIfStill();
    void publishFrame(bool force);
    void publishState();
    void publishSettings();
    void publishPosted();
    // Seconds until the next frame is worth drawing; 0 when it is due.
    double secondsToNextFrame() const;
    // When frames show the tree: the presentation now, or (nothing) the
    // model while a new lock screen settles.
    std::optional<double> shownAt() const;
    // The frame's picture, or nothing when it outlasted its budget or the
    // preview is stopping.
    objc::Ref<CGImage> drawFrame(UIView* window, std::optional<double> at);

    std::filesystem::path root_;
    PreviewFeed& feed_;
    SettingsPane pane_;
    SettingsHistory history_;
    std::unique_ptr<Session> session_;
    uint64_t itemsAtLastFrame_ = 0;
    double lastFrameTime_ = 0;
    FramePace pace_;            // of the last frame drawn
    double nextFrameTime_ = 0;  // while animating: when the picture has moved a pixel, or settled
    std::vector<uint8_t> lastFrame_;
    const std::atomic<bool>* stop_ = nullptr;
    bool droppingFrames_ = false;
    std::string lastState_;
    uint64_t settingsObserver_ = 0;
    Apply apply_ = Apply::AtNextLock;
    // The events since the lock screen was built that it alone keeps, in
    // the order played, one scenario line each.
    std::vector<std::string> lockScreenEvents_;
    std::optional<double> relockDue_;  // media time
    double lastRelock_ = -1e9;
    double settleUntil_ = -1e9;
};

// The zone the machine's clock is shown in: $TZ, /etc/timezone or the zone
// /etc/localtime links to; "UTC" when none says.
std::string machineTimeZone();

} // namespace sim::serve
