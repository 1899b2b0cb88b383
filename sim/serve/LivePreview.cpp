#include "sim/serve/LivePreview.h"

#include "foundation/Clock.h"
#include "foundation/DarwinNotifyCenter.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSRunLoop.h"
#include "foundation/PropertyList.h"
#include "quartz/ImageCodec.h"
#include "render/Snapshot.h"
#include "sim/Dump.h"
#include "sim/ModuleRuntime.h"
#include "sim/Scenario.h"
#include "sim/root/DeviceLayout.h"
#include "simhost/libraries/Libraries.h"
#include "uikit/CALayer.h"
#include "uikit/UIView.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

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

bool layerMoves(CALayer* layer, double now) {
    for (const uikit::AnimationRecord& record : layer->animationRecords())
        if (now < record.startTime + record.activeSpan()) return true;
    return false;
}

bool treeMoves(UIView* view, double now) {
    if (layerMoves(view->layer(), now)) return true;
    for (const objc::Ref<UIView>& subview : view->subviews())
        if (treeMoves(subview.get(), now)) return true;
    return false;
}

void replaceAll(std::string& text, const std::string& search, const std::string& replacement) {
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + replacement.size()))
        text.replace(at, search.size(), replacement);
}

} // namespace

bool isEventCommand(const std::string& command) {
    static const std::set<std::string> events{
        "notify", "clear",   "expand",  "collapse", "swipe",     "play",    "pause",   "resume",   "stop",
        "repeat", "shuffle", "tap",     "page",     "screen",    "battery", "lowpower", "colorflow", "weather",
        "passcode", "press", "release", "widget",   "longpress", "lock",    "unlock",
    };
    return events.count(command) > 0;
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
        root::kSettingsChangedNotification, [this](const std::string&) { publishSettings(); });
    publishSettings();
    publishState();
    publishFrame(true);
}

void LivePreview::turn(double seconds, Drawing drawing) {
    session_->host().advance(seconds);
    publishPosted();
    publishState();
    if (drawing == Drawing::Done) publishFrame(false);
}

void LivePreview::runUntil(const std::atomic<bool>& stop) {
    const double interval = 1 / kFramesPerSecond;
    while (!stop.load()) {
        double wait = interval;
        if (animationsRunning()) wait = std::clamp(lastFrameTime_ + interval - foundation::currentMediaTime(), 0.0, interval);
        turn(wait);
    }
}

bool LivePreview::animationsRunning() const {
    UIView* window = session_->host().window();
    return window && treeMoves(window, foundation::currentMediaTime());
}

void LivePreview::publishFrame(bool force) {
    UIView* window = session_->host().window();
    if (!window) return;
    uint64_t items = NSRunLoop::main()->itemsRun();
    double now = foundation::currentMediaTime();
    bool moving = animationsRunning();
    if (!force && !moving && items == itemsAtLastFrame_) return;
    if (!force && moving && now < lastFrameTime_ + 1 / kFramesPerSecond) return;
    itemsAtLastFrame_ = items;
    lastFrameTime_ = now;
    // The presentation now: between two model states while animations run.
    objc::Ref<CGImage> picture = render::renderLayerTree(window, session_->host().boot().screenScale, 0.0);
    std::optional<std::vector<uint8_t>> png =
        picture ? quartz::encodePNG(*picture, quartz::PngCompression::Fast) : std::nullopt;
    if (!png || *png == lastFrame_) return;
    lastFrame_ = std::move(*png);
    feed_.publishFrame(lastFrame_);
}

void LivePreview::publishState() {
    simhost::Host& host = session_->host();
    Json state = Json::object();
    state.set("lockScreenShown", host.lockScreenShown());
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
        if (!isEventCommand(step.command))
            return refused("\"" + step.command + "\" is not an event; the preview plays events of the device only");
    session_->play(scenario);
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
