#pragma once
// What the live preview does with one HTTP request once the HTTP library
// has read it off the socket: the admission checks and the answer of each
// path. PreviewServer feeds it the requests it reads; the fuzz target feeds
// it requests made of its input, so both run this code and no copy of it.
//
//   GET    /  /preview.js  /preview.css  /favicon.svg   the page (nothing else is a file)
//   GET    /api/pane                        the catalogue's groups and the samples
//   PUT    /api/settings/KEY   body: JSON value     write a user setting
//   DELETE /api/settings/KEY                back to the default
//   POST   /api/event          body: {"line": "notify Mail Bob Hi"}
//   GET    /api/format?pattern=P            a label format rendered now
//   GET    /api/dump                        the lock screen now, as a scenario's dump
//   GET    /api/export                      the user settings, the device's plist (a download)
//   POST   /api/import         body: {"plist": base64, "name": file name}   replace the user settings
//   POST   /api/reset          body: {"group": NAME} or {}   a group, or every setting, to its default
//   POST   /api/undo, /api/redo   body: {}  a step of the settings' history back or forth
//   GET    /api/themes                      the shipped looks: [{"name", "title", "description"}]
//   GET    /api/themes/NAME.png             a theme's picture
//   POST   /api/theme          body: {"name": NAME}   import a theme's settings
//   PUT    /api/apply          body: {"mode": "next-lock" | "live"}   when a change shows
//   GET    /api/events                      server-sent events: frame, state, settings, posted
//
// A request that is bad changes nothing and gets a 4xx: an unknown key
// (404), a value of the wrong type or an event that is not one (400), a
// body that is not JSON (415 for another media type), a settings write
// while another process holds the settings file's lock for longer than a
// few seconds (503; the host's thread never waits for it), a path that is not
// one of the above (404), and, so that no other web page the browser shows
// can drive it, a Host that is not this loopback address or an Origin that
// is not this server (403). A body over kMaxBodyBytes (413) is the
// server's to refuse before it reads it.

#include "sim/serve/LivePreview.h"
#include "sim/serve/ServerLimits.h"
#include "sim/serve/ThemePictures.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim::serve {

inline constexpr const char* kLoopback = "127.0.0.1";
inline constexpr size_t kMaxBodyBytes = limits::kBodyBytes;
// What the page's export is saved as.
inline constexpr const char* kExportFileName = "quorvel-settings.plist";

// A request as the HTTP library read it: the path percent-decoded and
// without its query, the query's parameters decoded.
struct HttpRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> params;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order sent
    std::string body;

    // The first value of a header, its name in any case; empty when absent.
    std::string header(const std::string& name) const;
};

struct HttpAnswer {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // The answer is the feed's stream of server-sent events, which only the
    // server can send; status 200 and nothing else set.
    bool eventStream = false;
};

// Runs a request's work on the host's thread and answers what it came to,
// or nothing when the host did not take it in time (and then never runs it).
using HostRunner = std::function<std::optional<HostAnswer>(std::function<HostAnswer()>)>;

class PreviewRequests {
public:
    PreviewRequests(LivePreview& preview, HostRunner onHost);

    // The port the server listens on, which a request's Host must name.
    void setPort(int port) { port_ = port; }

    // A refusal for a request that may not go further, or nothing; decided
    // on the request line and headers alone, before the body is read.
    std::optional<HttpAnswer> refusal(const HttpRequest& request) const;
    // The answer of an admitted request.
    HttpAnswer answer(const HttpRequest& request);

private:
    HttpAnswer page(const HttpRequest& request) const;
    HttpAnswer writeSetting(const std::string& key, const HttpRequest& request);
    HttpAnswer removeSetting(const std::string& key);
    HttpAnswer playEvent(const HttpRequest& request);
    HttpAnswer format(const HttpRequest& request);
    HttpAnswer setApply(const HttpRequest& request);
    HttpAnswer exportSettings();
    HttpAnswer importSettings(const HttpRequest& request);
    HttpAnswer resetSettings(const HttpRequest& request);
    HttpAnswer themePicture(const std::string& name);
    HttpAnswer applyTheme(const HttpRequest& request);
    HttpAnswer fromHost(std::function<HostAnswer()> work);
    HttpAnswer settingsWrite(const std::function<HostAnswer()>& work);

    LivePreview& preview_;
    HostRunner onHost_;
    ThemePictures themePictures_;
    int port_ = 0;
};

// The JSON answer {"error": problem}.
HttpAnswer errorAnswer(int status, const std::string& problem);

} // namespace sim::serve
