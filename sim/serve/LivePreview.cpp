#include "sim/serve/LivePreview.h"

#include "foundation/Clock.h"
#include "foundation/DarwinNotifyCenter.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSRunLoop.h"
#include "foundation/PropertyList.h"
#include "objc/Log.h"
#include "render/Snapshot.h"
#include "sim/Dump.h"
#include "sim/ModuleRuntime.h"
#include "sim/Scenario.h"
#include "sim/SettingsFile.h"
#include "sim/root/DeviceLayout.h"
#include "sim/root/Themes.h"
#include "sim/serve/FrameEncoding.h"
#include "simhost/libraries/Libraries.h"
#include "uikit/CALayer.h"
#include "uikit/UIView.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sim::serve {

namespace {

Json error(const std::string& problem) {
    Json body = Json::object();
    body.set("error", problem);
    return body;
}

HostAnswer refused(const std::string& problem) { return {HostAnswer::Outcome::Refused, error(problem)}; }

HostAnswer busy() {
    return {HostAnswer::Outcome::Busy, error("another process holds the settings file's lock; nothing was written")};
}

HostAnswer unknownSetting(const std::string& key) {
    return {HostAnswer::Outcome::Unknown, error("no setting is called \"" + key + "\"")};
}

// When the last animation of the tree ends, on the media clock; `now`
// when none runs.
double animationsEnd(UIView* view, double now) {
    double end = now;
    for (const uikit::AnimationRecord& record : view->layer()->animationRecords())
        end = std::max(end, record.startTime + record.activeSpan());
    for (const objc::Ref<UIView>& subview : view->subviews()) end = std::max(end, animationsEnd(subview.get(), now));
    return end;
}

void replaceAll(std::string& text, const std::string& search, const std::string& replacement) {
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + replacement.size()))
        text.replace(at, search.size(), replacement);
}

} // namespace

const char* applyName(Apply apply) { return apply == Apply::Live ? "live" : "next-lock"; }

std::optional<Apply> applyNamed(const std::string& name) {
    for (Apply apply : {Apply::AtNextLock, Apply::Live})
        if (name == applyName(apply)) return apply;
    return std::nullopt;
}

std::string machineTimeZone() {
    if (const char* variable = std::getenv("TZ"); variable && *variable) {
        std::string name = variable[0] == ':' ? variable + 1 : variable;
        if (!name.empty() && name[0] != '/') return name;
    }
    std::string name;
    if (std::ifstream file("/etc/timezone"); file >> name && !name.empty()) return name;
    std::error_code error;
    std::string target = std::filesystem::read_symlink("/etc/localtime", error).string();
    if (size_t at = target.find("zoneinfo/"); !error && at != std::string::npos) return target.substr(at + 9);
    return "UTC";
}

LivePreview::LivePreview(std::filesystem::path root, PreviewFeed& feed) : root_(std::move(root)), feed_(feed) {}

LivePreview::~LivePreview() {
    if (settingsObserver_) foundation::DarwinNotifyCenter::shared().removeObserver(settingsObserver_);
}

void LivePreview::boot(Clock clock) {
    // No event writes a file (dump and snapshot are refused), so the
    // session's output folder is never used.
    session_ = std::make_unique<Session>(root_, root_, "event");
    simhost::BootSettings& boot = session_->host().boot();
    boot.systemClock = clock == Clock::System;
    boot.timeZone = machineTimeZone();
    // The peers the root has stay as they are.
    boot.colorFlowInstalled.reset();
    boot.calendarInstalled.reset();
    session_->load(true);
    settingsObserver_ = foundation::DarwinNotifyCenter::shared().addObserver(
        root::kSettingsChangedNotification, [this](const std::string&) { settingsChanged(); });
    publishSettings();
    publishState();
    // The first frame is drawn when a page comes for it.
}

void LivePreview::turn(double seconds, Drawing drawing) {
    session_->host().advance(seconds);
    relockIfDue();
    endSettlingIfStill();
    publishPosted();
    publishState();
    if (drawing == Drawing::Done || (drawing == Drawing::WhileWatched && feed_.watched())) publishFrame(false);
}

void LivePreview::runUntil(const std::atomic<bool>& stop) {
    stop_ = &stop;
    while (!stop.load()) turn(feed_.watched() ? secondsToNextFrame() : kUnwatchedTurnSeconds, Drawing::WhileWatched);
}

void LivePreview::pageArrived() {
    NSRunLoop::main()->enqueue([this] {
        publishState();
        publishFrame(true);
    });
}

double LivePreview::secondsToNextFrame() const {
    double now = foundation::currentMediaTime();
    // Something ran: drawn as soon as the frame rate allows.
    if (NSRunLoop::main()->itemsRun() != itemsAtLastFrame_)
        return std::max(0.0, lastFrameTime_ + 1 / kFramesPerSecond - now);
    if (pace_.animating) return std::max(0.0, nextFrameTime_ - now);
    // Nothing moves: only work arriving can change the picture, and it
    // is looked for again after one frame's time.
    return 1 / kFramesPerSecond;
}

objc::Ref<CGImage> LivePreview::picture() const {
    UIView* window = session_ ? session_->host().window() : nullptr;
    return window ? render::renderLayerTree(window, session_->host().boot().screenScale, shownAt()) : nullptr;
}

// Once nothing moves, a new lock screen has settled: what moves next is
// drawn as it moves. Looked at every turn, whether frames are drawn or not.
void LivePreview::endSettlingIfStill() {
    double now = foundation::currentMediaTime();
    if (now >= settleUntil_) return;
    UIView* window = session_->host().window();
    if (!window || animationsEnd(window, now) <= now) settleUntil_ = -1e9;
}

// The presentation now, between two model states while animations run;
// while a new lock screen opens after a change, where it ends.
std::optional<double> LivePreview::shownAt() const {
    if (foundation::currentMediaTime() < settleUntil_) return std::nullopt;
    return 0.0;
}

void LivePreview::publishFrame(bool force) {
    UIView* window = session_->host().window();
    if (!window || (!force && secondsToNextFrame() > 0)) return;
    double now = foundation::currentMediaTime();
    itemsAtLastFrame_ = NSRunLoop::main()->itemsRun();
    lastFrameTime_ = now;
    pace_ = framePace(window, session_->host().boot().screenScale, now);
    std::optional<double> at = shownAt();
    // A settling lock screen holds still until the settling is over (or
    // something runs), so the next frame waits for that, not for the pace.
    nextFrameTime_ = at ? now + pace_.seconds : settleUntil_;
    objc::Ref<CGImage> shown = drawFrame(window, at);
    std::optional<std::vector<uint8_t>> bytes = shown ? encodeFrame(*shown) : std::nullopt;
    // A frame like the last is not sent again, unless a page that came
    // waits for one.
    if (!bytes || (!force && *bytes == lastFrame_)) return;
    lastFrame_ = std::move(*bytes);
    feed_.publishFrame(formatInfo(kFrameFormat).mediaType, lastFrame_);
}

objc::Ref<CGImage> LivePreview::drawFrame(UIView* window, std::optional<double> at) {
    // On the steady clock, whatever clock the host runs on.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kFrameBudgetSeconds);
    auto giveUp = [&] { return (stop_ && stop_->load()) || std::chrono::steady_clock::now() > deadline; };
    objc::Ref<CGImage> picture = render::renderLayerTree(window, session_->host().boot().screenScale, at, giveUp);
    bool dropped = !picture && !(stop_ && stop_->load()) && std::chrono::steady_clock::now() > deadline;
    if (dropped && !droppingFrames_)
        objc::platformLog("preview: a frame took longer than " + std::to_string(int(kFrameBudgetSeconds)) +
                          " s to draw and was dropped; the page keeps the last one");
    droppingFrames_ = dropped;
    return picture;
}

void LivePreview::publishState() {
    simhost::Host& host = session_->host();
    Json state = Json::object();
    state.set("lockScreenShown", host.lockScreenShown());
    state.set("apply", applyName(apply_));
    state.set("history", historyCounts());
    objc::Ref<objc::Object> runtime = sim::moduleRuntimeStore();
    state.set("runtime", runtime ? dumpValue(runtime.get()) : Json::object());
    std::string text = state.write(false);
    if (text == lastState_) return;
    lastState_ = text;
    feed_.publishState(std::move(text));
}

void LivePreview::publishSettings() {
    objc::Ref<NSDictionary> user;
    if (NSFileManager::defaultManager()->fileExists(root::kUserSettingsPath).exists)
        user = foundation::readPropertyListFile<NSDictionary>(root::kUserSettingsPath);
    Json document = Json::object();
    document.set("values", pane_.userValues(user.get()));
    feed_.publishSettings(document.write(false));
}

void LivePreview::settingsChanged() {
    publishSettings();
    if (apply_ == Apply::AtNextLock) scheduleRelock();
}

// Now, or as soon as the pace of new lock screens allows; changes before
// then are taken up by the same one.
void LivePreview::scheduleRelock() {
    if (!relockDue_) relockDue_ = std::max(foundation::currentMediaTime(), lastRelock_ + 1 / kRelocksPerSecond);
}

void LivePreview::relockIfDue() {
    if (relockDue_ && foundation::currentMediaTime() >= *relockDue_) relock();
}

// Unlocked, there is nothing to renew: the next lock takes every change up.
void LivePreview::relock() {
    relockDue_.reset();
    simhost::Host& host = session_->host();
    if (!host.lockScreenShown()) return;
    lastRelock_ = foundation::currentMediaTime();
    // What the change itself made the module post goes to the log; what
    // building the lock screen again posts (the state leaving and coming
    // back) is the preview's doing, not the device's, and does not.
    publishPosted();
    host.unlock();
    host.lock();
    for (const std::string& line : lockScreenEvents_) replay(line);
    host.takePosted();
    double now = foundation::currentMediaTime();
    UIView* window = host.window();
    settleUntil_ = std::min(window ? animationsEnd(window, now) : now, now + kSettleSeconds);
}

// A line that played once plays again; one that no longer does (the
// module changed what is on screen) is said in the log and skipped.
void LivePreview::replay(const std::string& line) {
    simhost::Host& host = session_->host();
    try {
        session_->play(compileScenario(line, "event", root::underRoot(root_, root::kSamplesPath),
                                       ScenarioStart{host.loaded(), host.lockScreenShown()}));
    } catch (const ScenarioError& problem) {
        objc::platformLog(std::string("preview: the new lock screen skips an event: ") + problem.what());
    }
}

Json LivePreview::dump() {
    // The posts go to the page's log, not into the document.
    publishPosted();
    return session_->currentDump();
}

void LivePreview::setApply(Apply apply) {
    apply_ = apply;
    publishState();
    // The settings as they are now show at once.
    if (apply == Apply::AtNextLock) scheduleRelock();
}

void LivePreview::publishPosted() {
    std::vector<simhost::PostedNotification> posted = session_->host().takePosted();
    if (posted.empty()) return;
    double now = foundation::currentSecondsSince1970();
    std::vector<std::string> entries;
    Json list = dumpPosted(posted);
    for (const Json& entry : list.asArray()) {
        Json timed = entry;
        timed.set("time", now);
        entries.push_back(timed.write(false));
    }
    feed_.publishPosted(entries);
}

Json LivePreview::pane() const {
    Json document = pane_.describe();
    std::vector<std::string> samples;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(root::underRoot(root_, root::kSamplesPath), error))
        if (file.is_regular_file(error)) samples.push_back(file.path().filename().string());
    std::sort(samples.begin(), samples.end());
    Json list = Json::array();
    for (const std::string& name : samples) list.push(name);
    document.set("samples", std::move(list));
    // What the weather library holds now: the values a weather event
    // starts from.
    objc::Ref<NSDictionary> weather;
    if (NSFileManager::defaultManager()->fileExists(simhost::libraries::kWeatherDataPath).exists)
        weather = foundation::readPropertyListFile<NSDictionary>(simhost::libraries::kWeatherDataPath);
    document.set("weather", weather ? dumpValue(weather.get()) : Json::object());
    return document;
}

HostAnswer LivePreview::writeSetting(const std::string& key, const Json& value) {
    const root::DefaultSetting* setting = pane_.find(key);
    if (!setting) return unknownSetting(key);
    CheckedValue checked = SettingsPane::check(*setting, value);
    if (!checked.value) return refused(checked.problem);
    Json body = Json::object();
    body.set("key", key);
    body.set("value", value);
    return changeSettings(
        [&] {
            if (session_->host().setSetting(key, *checked.value, foundation::LockWait::Try) == foundation::DictionaryUpdate::Busy)
                return SettingsChange{false, {}, {}, true};
            return SettingsChange{true, {}, {}};
        },
        std::move(body));
}

HostAnswer LivePreview::removeSetting(const std::string& key) {
    if (!pane_.find(key)) return unknownSetting(key);
    Json body = Json::object();
    body.set("key", key);
    return changeSettings(
        [&] {
            if (session_->host().unsetSetting(key, foundation::LockWait::Try) == foundation::DictionaryUpdate::Busy)
                return SettingsChange{false, {}, {}, true};
            return SettingsChange{true, {}, {}};
        },
        std::move(body));
}

std::optional<std::vector<uint8_t>> LivePreview::exportSettings() const { return exportUserSettings(); }

HostAnswer LivePreview::importSettings(const std::vector<uint8_t>& plist, const std::string& name) {
    OfferedSettings offered = readSettingsPlist(plist, name);
    if (!offered.values) {
        std::string problem = name + (offered.propertyList ? " is not a settings plist; nothing is imported" : " is not a property list; nothing is imported");
        for (const std::string& line : offered.problems) problem += "\n" + line;
        return refused(problem);
    }
    Json body = Json::object();
    body.set("imported", static_cast<double>(offered.values->count()));
    return changeSettings([&] { return replaceUserSettings(*offered.values, foundation::LockWait::Try); }, std::move(body));
}

HostAnswer LivePreview::resetSettings(const std::string& group) {
    std::vector<std::string> keys;
    for (const root::DefaultSetting& setting : root::defaultSettings())
        if (setting.group == group) keys.push_back(setting.key);
    if (!group.empty() && keys.empty()) return {HostAnswer::Outcome::Unknown, error("no group is called \"" + group + "\"")};
    Json body = Json::object();
    body.set("group", group.empty() ? Json() : Json(group));
    return changeSettings(
        [&] {
            return sim::changeUserSettings(
                [&](NSMutableDictionary& settings) {
                    if (group.empty()) settings.removeAll();
                    for (const std::string& key : keys) settings.remove(key);
                },
                foundation::LockWait::Try);
        },
        std::move(body));
}

Json LivePreview::themes() const {
    Json list = Json::array();
    for (const root::Theme& theme : root::themes()) {
        Json entry = Json::object();
        entry.set("name", theme.name);
        entry.set("title", theme.title);
        entry.set("description", theme.description);
        list.push(std::move(entry));
    }
    return list;
}

HostAnswer LivePreview::applyTheme(const std::string& name) {
    const root::Theme* theme = root::findTheme(name);
    if (!theme) return {HostAnswer::Outcome::Unknown, error("no theme is called \"" + name + "\"")};
    std::ifstream file(root::themeFile(root_, *theme), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    HostAnswer answer = importSettings(bytes, theme->name + ".plist");
    if (answer.outcome == HostAnswer::Outcome::Done) answer.body.set("theme", theme->name);
    return answer;
}

// A step that could not be written (another process holds the lock) is
// taken back, so that the request's retry takes the same step.
HostAnswer LivePreview::undo() {
    std::optional<SettingsBytes> now = exportUserSettings();
    std::optional<SettingsBytes> back = now ? history_.undo(*now) : std::nullopt;
    HostAnswer answer = restore(back, "nothing to undo");
    if (answer.outcome == HostAnswer::Outcome::Busy) history_.redo(std::move(*back));
    return answer;
}

HostAnswer LivePreview::redo() {
    std::optional<SettingsBytes> now = exportUserSettings();
    std::optional<SettingsBytes> forward = now ? history_.redo(*now) : std::nullopt;
    HostAnswer answer = restore(forward, "nothing to redo");
    if (answer.outcome == HostAnswer::Outcome::Busy) history_.undo(std::move(*forward));
    return answer;
}

HostAnswer LivePreview::restore(std::optional<SettingsBytes> settings, const char* nothing) {
    if (!settings) return refused(nothing);
    OfferedSettings offered = readSettingsPlist(*settings, "the settings of the step");
    if (!offered.values) return refused("the settings of that step cannot be read");
    SettingsChange done = replaceUserSettings(*offered.values, foundation::LockWait::Try);
    if (done.busy) return busy();
    if (!done.written) return refused(done.problem);
    NSRunLoop::main()->runDue();
    return {HostAnswer::Outcome::Done, historyCounts()};
}

// A change as the settings bundle makes it (the plist under its lock, then
// the announcement, delivered before this returns), kept as a step. A file
// that could not be read is no step back: it is replaced.
HostAnswer LivePreview::changeSettings(const std::function<SettingsChange()>& change, Json answer) {
    std::optional<SettingsBytes> before = exportUserSettings();
    SettingsChange done = change();
    if (done.busy) return busy();
    if (!done.written) return refused(done.problem);
    if (!done.note.empty()) objc::platformLog("preview: " + done.note);
    std::optional<SettingsBytes> after = exportUserSettings();
    if (before && after) history_.changed(std::move(*before), *after);
    NSRunLoop::main()->runDue();
    publishState();
    return {HostAnswer::Outcome::Done, std::move(answer)};
}

Json LivePreview::historyCounts() const {
    Json counts = Json::object();
    counts.set("undo", static_cast<double>(history_.undoSteps()));
    counts.set("redo", static_cast<double>(history_.redoSteps()));
    return counts;
}

HostAnswer LivePreview::playEvent(const std::string& line) {
    if (line.find_first_of("\r\n") != std::string::npos) return refused("an event is one line");
    simhost::Host& host = session_->host();
    Scenario scenario;
    try {
        scenario = compileScenario(line, "event", root::underRoot(root_, root::kSamplesPath),
                                   ScenarioStart{host.loaded(), host.lockScreenShown()});
    } catch (const ScenarioError& problem) {
        return refused(problem.what());
    }
    if (scenario.steps.empty()) return refused("say which event");
    for (const Step& step : scenario.steps)
        if (!isDeviceEvent(step.command))
            return refused("\"" + step.command + "\" is not an event; the preview plays events of the device only");
    // An event that finds nothing to act on (`expand 3` with two
    // notifications listed) stops before it acts: the host is as it was.
    try {
        session_->play(scenario);
    } catch (const ScenarioError& problem) {
        return refused(problem.what());
    }
    const std::string& command = scenario.steps.front().command;
    if (command == "lock" || command == "unlock") lockScreenEvents_.clear();
    else if (keptByLockScreen(command)) lockScreenEvents_.push_back(line);
    Json body = Json::object();
    body.set("line", line);
    return {HostAnswer::Outcome::Done, std::move(body)};
}

Json LivePreview::formatNow(const std::string& pattern) const {
    objc::Ref<NSDateFormatter> formatter = objc::make<NSDateFormatter>();
    formatter->setDateFormat(pattern);
    std::optional<std::string> text = formatter->format(*NSDate::now());
    Json body = Json::object();
    if (text) {
        replaceAll(*text, "*", "\n");
        replaceAll(*text, "\\n", "\n");
    }
    body.set("text", text ? Json(*text) : Json());
    return body;
}

} // namespace sim::serve
