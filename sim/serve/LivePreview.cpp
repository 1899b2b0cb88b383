#include "sim/serve/LivePreview.h"

#include "foundation/Clock.h"
#include "foundation/DarwinNotifyCenter.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSRunLoop.h"
#include "foundation/PropertyList.h"
#include "render/Snapshot.h"
#include "sim/Dump.h"
#include "sim/Scenario.h"
#include "sim/root/DeviceLayout.h"
#include "sim/serve/FrameEncoding.h"
#include "simhost/libraries/Libraries.h"
#include "uikit/UIView.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace sim::serve {

namespace {

Json error(const std::string& problem) {
    Json body = Json::object();
    body.set("error", problem);
    return body;
}

HostAnswer refused(const std::string& problem) { return {HostAnswer::Outcome::Refused, error(problem)}; }

HostAnswer unknownSetting(const std::string& key) {
    return {HostAnswer::Outcome::Unknown, error("no setting is called \"" + key + "\"")};
}

void replaceAll(std::string& text, const std::string& search, const std::string& replacement) {
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + replacement.size()))
        text.replace(at, search.size(), replacement);
}

} // namespace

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
        root::kSettingsChangedNotification, [this](const std::string&) { publishSettings(); });
    publishSettings();
    publishState();
    // The first frame is drawn when a page comes for it.
}

void LivePreview::turn(double seconds, Drawing drawing) {
    session_->host().advance(seconds);
    publishPosted();
    publishState();
    if (drawing == Drawing::Done || (drawing == Drawing::WhileWatched && feed_.watched())) publishFrame(false);
}

void LivePreview::runUntil(const std::atomic<bool>& stop) {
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
    // The presentation now: between two model states while animations run.
    return window ? render::renderLayerTree(window, session_->host().boot().screenScale, 0.0) : nullptr;
}

void LivePreview::publishFrame(bool force) {
    UIView* window = session_->host().window();
    if (!window || (!force && secondsToNextFrame() > 0)) return;
    itemsAtLastFrame_ = NSRunLoop::main()->itemsRun();
    lastFrameTime_ = foundation::currentMediaTime();
    pace_ = framePace(window, session_->host().boot().screenScale, lastFrameTime_);
    nextFrameTime_ = lastFrameTime_ + pace_.seconds;
    objc::Ref<CGImage> shown = picture();
    std::optional<std::vector<uint8_t>> bytes = shown ? encodeFrame(*shown) : std::nullopt;
    // A frame like the last is not sent again, unless a page that came
    // waits for one.
    if (!bytes || (!force && *bytes == lastFrame_)) return;
    lastFrame_ = std::move(*bytes);
    feed_.publishFrame(formatInfo(kFrameFormat).mediaType, lastFrame_);
}

void LivePreview::publishState() {
    simhost::Host& host = session_->host();
    Json state = Json::object();
    state.set("lockScreenShown", host.lockScreenShown());
    objc::Ref<objc::Object> runtime = host.runtimeStore();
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
    session_->host().setSetting(key, *checked.value);
    Json body = Json::object();
    body.set("key", key);
    body.set("value", value);
    return {HostAnswer::Outcome::Done, std::move(body)};
}

HostAnswer LivePreview::removeSetting(const std::string& key) {
    if (!pane_.find(key)) return unknownSetting(key);
    session_->host().unsetSetting(key);
    Json body = Json::object();
    body.set("key", key);
    return {HostAnswer::Outcome::Done, std::move(body)};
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
