/*
 * Answers the preview page's HTTP requests: it picks a handler by path and method, reads the body
 * or parameters, and runs whatever touches the live preview on the host's thread through onHost_.
 * The HostAnswer that comes back becomes a status and a JSON body, and no answer at all becomes
 * 503. Writes of settings go through settingsWrite(), which tries again while the settings file is
 * busy. Page files and theme pictures are answered on the calling thread. answer() does not call
 * refusal(), so the caller has to ask that first.
 */
#include "sim/serve/PreviewRequests.h"

#include "sim/serve/PageFiles.h"
#include "sim/serve/PreviewFeed.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>

namespace sim::serve {

namespace {

constexpr std::string_view kSettingsPrefix = "/api/settings/";
constexpr std::string_view kThemesPrefix = "/api/themes/";

bool sameLetters(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // unsigned char parameters keep std::tolower defined for bytes above 127.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Letters, digits and underscores, at least one: what a setting's key is
// made of.
bool isKey(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // Once a first character was found, a last one exists too: " a b " has them at 1 and 3, so 3 -
    // 1 + 1 = 3 characters remain.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// A media type is case-insensitive and may carry parameters
// ("Application/JSON; charset=utf-8").
bool isJson(const HttpRequest& request) {
    std::string type = request.header("Content-Type");
    // Without a semicolon find() gives npos and substr() keeps the whole text. The view points
    // into type, so type has to stay a named string.
    return sameLetters(trimmed(std::string_view(type).substr(0, type.find(';'))), "application/json");
}

HttpAnswer jsonAnswer(int status, const Json& body) { return {status, "application/json", body.write(false), {}, false}; }

HttpAnswer notServed() { return errorAnswer(404, "nothing is served at this path"); }

HttpAnswer hostGone() { return errorAnswer(503, "the host did not answer; it may be stopping"); }

int statusOf(HostAnswer::Outcome outcome) {
    // With no default, a compiler can warn here when an outcome is added. Busy shares 503 with a
    // host that did not answer.
    switch (outcome) {
    case HostAnswer::Outcome::Refused: return 400;
    case HostAnswer::Outcome::Unknown: return 404;
    case HostAnswer::Outcome::Busy: return 503;
    case HostAnswer::Outcome::Done: break;
    }
    return 200;
}

} // namespace

// The first match wins, and a header that is absent reads the same as an empty one.
std::string HttpRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (sameLetters(key, name)) return value;
    return {};
}

HttpAnswer errorAnswer(int status, const std::string& problem) {
    Json body = Json::object();
    body.set("error", problem);
    return jsonAnswer(status, body);
}

PreviewRequests::PreviewRequests(LivePreview& preview, HostRunner onHost)
    : preview_(preview), onHost_(std::move(onHost)), themePictures_(preview.root()) {}

// Requests from this page only: a Host that is not our own address is a
// name that was pointed at the loopback (DNS rebinding), and a write from
// another origin is another web page at work.
std::optional<HttpAnswer> PreviewRequests::refusal(const HttpRequest& request) const {
    // The Host must match exactly, port included: with port_ 8080, "localhost:8080" passes and
    // "localhost" gets 403. So port_ must hold the port in use before any request is checked.
    std::string self = std::to_string(port_);
    std::string host = request.header("Host");
    if (host != std::string(kLoopback) + ":" + self && host != "localhost:" + self)
        return errorAnswer(403, "this server answers to 127.0.0.1:" + self + " only");
    if (request.method == "GET" || request.method == "HEAD") return std::nullopt;
    std::string origin = request.header("Origin");
    // The origin is held against the Host of the same request, so a page opened as localhost
    // cannot write to 127.0.0.1. A request without an Origin header passes.
    if (!origin.empty() && origin != "http://" + host) return errorAnswer(403, "writes come from the preview's own page only");
    // DELETE is left out because its handler reads no body. PUT and POST need the type even where
    // the body is ignored, as for undo and redo.
    if ((request.method == "PUT" || request.method == "POST") && !isJson(request))
        return errorAnswer(415, "send the body as application/json");
    return std::nullopt;
}

HttpAnswer PreviewRequests::answer(const HttpRequest& request) {
    const std::string& path = request.path;
    // The server routes HEAD as GET and leaves out the body.
    bool get = request.method == "GET" || request.method == "HEAD";
    // A key that fails isKey() falls through to a 404: other methods stop at the check for get
    // below, and a GET reaches page(), which turns away names with a slash.
    if (path.starts_with(kSettingsPrefix) && isKey(std::string_view(path).substr(kSettingsPrefix.size()))) {
        std::string key = path.substr(kSettingsPrefix.size());
        if (request.method == "PUT") return writeSetting(key, request);
        if (request.method == "DELETE") return removeSetting(key);
        return notServed();
    }
    if (path == "/api/event" && request.method == "POST") return playEvent(request);
    if (path == "/api/apply" && request.method == "PUT") return setApply(request);
    if (path == "/api/import" && request.method == "POST") return importSettings(request);
    if (path == "/api/reset" && request.method == "POST") return resetSettings(request);
    if (path == "/api/theme" && request.method == "POST") return applyTheme(request);
    // The lambdas capture a reference to the preview itself and not `this`, so work handed to the
    // host needs the preview alive but not this object.
    if (path == "/api/undo" && request.method == "POST") return settingsWrite([&preview = preview_] { return preview.undo(); });
    if (path == "/api/redo" && request.method == "POST") return settingsWrite([&preview = preview_] { return preview.redo(); });
    // From here on only GET and HEAD are left, so a POST to /api/pane gets 404.
    if (!get) return notServed();
    if (path == "/api/pane") return fromHost([&preview = preview_] { return HostAnswer{HostAnswer::Outcome::Done, preview.pane()}; });
    if (path == "/api/format") return format(request);
    if (path == "/api/export") return exportSettings();
    if (path == "/api/themes") return fromHost([&preview = preview_] { return HostAnswer{HostAnswer::Outcome::Done, preview.themes()}; });
    // The 4 is the length of ".png": "/api/themes/dusk.png" gives 20 - 12 - 4 = 4 characters,
    // "dusk". The prefix ends in a slash, so it cannot overlap the ending and the length cannot
    // drop below 0.
    if (path.starts_with(kThemesPrefix) && path.ends_with(".png"))
        return themePicture(path.substr(kThemesPrefix.size(), path.size() - kThemesPrefix.size() - 4));
    if (path == "/api/dump") return fromHost([&preview = preview_] { return HostAnswer{HostAnswer::Outcome::Done, preview.dump()}; });
    if (path == "/api/events") return {200, {}, {}, {}, true};
    return page(request);
}

HttpAnswer PreviewRequests::page(const HttpRequest& request) const {
    // Only a plain name right under the root can be a file of the page.
    std::string_view name = std::string_view(request.path).substr(std::min<size_t>(1, request.path.size()));
    if (!request.path.starts_with('/') || name.find('/') != std::string_view::npos) return notServed();
    const PageFile* file = findPageFile(name.empty() ? "index.html" : name);
    if (!file) return notServed();
    HttpAnswer answer{200, contentType(file->name), std::string(file->bytes), {}, false};
    // Images may come from data: because the feed sends each frame as a data URL.
    answer.headers.emplace_back("Content-Security-Policy",
                                "default-src 'self'; img-src 'self' data:; object-src 'none'; frame-ancestors 'none'");
    return answer;
}

HttpAnswer PreviewRequests::writeSetting(const std::string& key, const HttpRequest& request) {
    // The body is the bare value, with no object around it. Only its syntax is judged here;
    // whether the key takes it is left to the preview.
    JsonReading value = Json::read(request.body);
    if (!value.value) return errorAnswer(400, "the body is not a JSON value: " + value.problem);
    return settingsWrite([&preview = preview_, key, value = *value.value] { return preview.writeSetting(key, value); });
}

HttpAnswer PreviewRequests::removeSetting(const std::string& key) {
    return settingsWrite([&preview = preview_, key] { return preview.removeSetting(key); });
}

// The host's thread never waits for the settings file's lock: each try
// answers at once, and this thread tries again until the lock is free or
// kSettingsLockPatience has passed (503, the file as it was).
HttpAnswer PreviewRequests::settingsWrite(const std::function<HostAnswer()>& work) {
    // The steady clock keeps a change of the system time from shortening or stretching the wait.
    auto deadline = std::chrono::steady_clock::now() + limits::kSettingsLockPatience;
    while (true) {
        // The same work may run several times, so it must leave its captures fit for another try.
        std::optional<HostAnswer> answer = onHost_(work);
        if (!answer) return hostGone();
        // The deadline is checked after the try, so at least one is made, and a last Busy goes out
        // as 503 with the host's own body.
        if (answer->outcome != HostAnswer::Outcome::Busy || std::chrono::steady_clock::now() >= deadline)
            return jsonAnswer(statusOf(answer->outcome), answer->body);
        std::this_thread::sleep_for(limits::kSettingsLockRetry);
    }
}

HttpAnswer PreviewRequests::playEvent(const HttpRequest& request) {
    std::optional<Json> body = Json::parse(request.body);
    const Json* line = body ? body->find("line") : nullptr;
    if (!line || !line->isString()) return errorAnswer(400, "send {\"line\": \"an event command\"}");
    return fromHost([&preview = preview_, text = line->asString()] { return preview.playEvent(text); });
}

HttpAnswer PreviewRequests::format(const HttpRequest& request) {
    auto pattern = request.params.find("pattern");
    // Only a missing parameter is refused here; an empty pattern held in params still goes to
    // formatNow().
    if (pattern == request.params.end()) return errorAnswer(400, "give the format as ?pattern=");
    return fromHost([&preview = preview_, text = pattern->second] {
        return HostAnswer{HostAnswer::Outcome::Done, preview.formatNow(text)};
    });
}

HttpAnswer PreviewRequests::setApply(const HttpRequest& request) {
    std::optional<Json> body = Json::parse(request.body);
    const Json* mode = body ? body->find("mode") : nullptr;
    // A body that does not parse, a missing mode, one that is not a string and a name applyNamed()
    // does not know all end as nullopt, and so in the one 400 below.
    std::optional<Apply> apply = mode && mode->isString() ? applyNamed(mode->asString()) : std::nullopt;
    if (!apply)
        return errorAnswer(400, std::string("send {\"mode\": \"") + applyName(Apply::AtNextLock) + "\"} or {\"mode\": \"" +
                                    applyName(Apply::Live) + "\"}");
    return fromHost([&preview = preview_, apply = *apply] {
        preview.setApply(apply);
        Json answer = Json::object();
        answer.set("mode", applyName(apply));
        return HostAnswer{HostAnswer::Outcome::Done, std::move(answer)};
    });
}

HttpAnswer PreviewRequests::exportSettings() {
    // The bytes travel beside the HostAnswer, whose body is JSON. The shared pointer keeps their
    // place alive for the lambda even if onHost_ gives up and this call returns first.
    auto bytes = std::make_shared<std::optional<std::vector<uint8_t>>>();
    std::optional<HostAnswer> done = onHost_([&preview = preview_, bytes] {
        *bytes = preview.exportSettings();
        return HostAnswer{};
    });
    // done tells whether the host ran the work, *bytes whether the settings could be read. Keep
    // this order: without done, the host's thread may still be writing *bytes.
    if (!done) return errorAnswer(503, "the host did not answer; it may be stopping");
    if (!*bytes) return errorAnswer(500, "the user settings cannot be read; reset them to start afresh");
    HttpAnswer answer{200, "application/x-plist", std::string((*bytes)->begin(), (*bytes)->end()), {}, false};
    answer.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + std::string(kExportFileName) + "\"");
    return answer;
}

HttpAnswer PreviewRequests::importSettings(const HttpRequest& request) {
    std::optional<Json> body = Json::parse(request.body);
    const Json* plist = body ? body->find("plist") : nullptr;
    // An empty string decodes to zero bytes and passes this check, so judging the content is left
    // to the preview.
    std::optional<std::vector<uint8_t>> bytes = plist && plist->isString() ? fromBase64(plist->asString()) : std::nullopt;
    if (!bytes) return errorAnswer(400, "send {\"plist\": \"the file in base64\", \"name\": \"its name\"}");
    // body is known to be set here, since bytes can only have come from a plist found in it.
    const Json* name = body->find("name");
    std::string fileName = name && name->isString() && !name->asString().empty() ? name->asString() : "the file";
    return settingsWrite([&preview = preview_, bytes = std::move(*bytes), fileName] { return preview.importSettings(bytes, fileName); });
}

HttpAnswer PreviewRequests::resetSettings(const HttpRequest& request) {
    std::optional<Json> body = Json::parse(request.body);
    // The object check keeps a body such as [] from counting as a reset of everything, and a group
    // that is not a string is refused likewise. {"group": ""} does reset everything, as {} does.
    const Json* group = body && body->isObject() ? body->find("group") : nullptr;
    if (!body || !body->isObject() || (group && !group->isString()))
        return errorAnswer(400, "send {\"group\": \"a group of the pane\"}, or {} for every setting");
    return settingsWrite([&preview = preview_, name = group ? group->asString() : std::string()] { return preview.resetSettings(name); });
}

// Drawn on this thread, not the host's: the preview goes on meanwhile.
HttpAnswer PreviewRequests::themePicture(const std::string& name) {
    const root::Theme* theme = root::findTheme(name);
    // A name that is no theme gets 404, while a known theme that yields no picture gets 500.
    if (!theme) return notServed();
    std::optional<std::vector<uint8_t>> png = themePictures_.picture(*theme);
    if (!png) return errorAnswer(500, "the picture of the theme " + name + " could not be drawn");
    return {200, "image/png", std::string(png->begin(), png->end()), {}, false};
}

HttpAnswer PreviewRequests::applyTheme(const HttpRequest& request) {
    std::optional<Json> body = Json::parse(request.body);
    const Json* name = body ? body->find("name") : nullptr;
    if (!name || !name->isString()) return errorAnswer(400, "send {\"name\": \"a theme's name\"}");
    // Choosing a theme writes the settings file, so it needs the retries of settingsWrite(). An
    // unknown name is not caught here but left to the preview.
    return settingsWrite([&preview = preview_, theme = name->asString()] { return preview.applyTheme(theme); });
}

// `work` holds what it needs by value: it runs on the host's thread.
HttpAnswer PreviewRequests::fromHost(std::function<HostAnswer()> work) {
    // One try only, unlike settingsWrite(): a Busy outcome would go straight out as 503.
    std::optional<HostAnswer> answer = onHost_(std::move(work));
    if (!answer) return hostGone();
    return jsonAnswer(statusOf(answer->outcome), answer->body);
}

} // namespace sim::serve
