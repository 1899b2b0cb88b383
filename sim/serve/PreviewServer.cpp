#include "sim/serve/PreviewServer.h"

#include "sim/serve/HostCall.h"
#include "sim/serve/PageFiles.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace sim::serve {

namespace {

using namespace std::chrono_literals;

constexpr const char* kLoopback = "127.0.0.1";
// How long a request waits for the host before it is answered 503.
constexpr auto kHostPatience = 10s;
// How often a quiet stream sends a comment, so a page that went away is
// noticed and its thread freed.
constexpr auto kStreamHeartbeat = 10s;

void answerJson(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.write(false), "application/json");
}

void answerError(httplib::Response& res, int status, const std::string& problem) {
    Json body = Json::object();
    body.set("error", problem);
    answerJson(res, status, body);
}

int statusOf(HostAnswer::Outcome outcome) {
    switch (outcome) {
    case HostAnswer::Outcome::Refused: return 400;
    case HostAnswer::Outcome::Unknown: return 404;
    case HostAnswer::Outcome::Done: break;
    }
    return 200;
}

// Runs `work` on the host and answers with what it came to.
void answerFromHost(httplib::Response& res, std::function<HostAnswer()> work) {
    std::optional<HostAnswer> answer = callOnHost(std::move(work), kHostPatience);
    if (!answer) return answerError(res, 503, "the host did not answer; it may be stopping");
    answerJson(res, statusOf(answer->outcome), answer->body);
}

bool isJson(const httplib::Request& req) {
    std::string type = req.get_header_value("Content-Type");
    return type == "application/json" || type.rfind("application/json;", 0) == 0;
}

} // namespace

struct PreviewServer::Impl {
    LivePreview& preview;
    PreviewFeed& feed;
    httplib::Server server;
    int port = 0;
    std::thread listener;
    std::atomic<bool> finished{false};

    Impl(LivePreview& p, PreviewFeed& f) : preview(p), feed(f) {
        // The library's default also shares the port (SO_REUSEPORT), so a
        // second server on it would bind and take half the connections;
        // only a port left in TIME_WAIT by a stopped server is reused.
        server.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        server.set_payload_max_length(kMaxBodyBytes);
        server.set_keep_alive_timeout(1);
        server.set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-store"}});
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            return admit(req, res) ? httplib::Server::HandlerResponse::Unhandled : httplib::Server::HandlerResponse::Handled;
        });
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return;
            answerError(res, res.status, res.status == 413 ? "the body is larger than the server takes"
                                          : res.status == 404 ? "nothing is served at this path"
                                                              : "the request was refused");
        });
        route();
    }

    // Requests from this page only: a Host that is not our own address is a
    // name that was pointed at the loopback (DNS rebinding), and a write
    // from another origin is another web page at work.
    bool admit(const httplib::Request& req, httplib::Response& res) const {
        std::string self = std::to_string(port);
        std::string host = req.get_header_value("Host");
        if (host != std::string(kLoopback) + ":" + self && host != "localhost:" + self) {
            answerError(res, 403, "this server answers to 127.0.0.1:" + self + " only");
            return false;
        }
        if (req.method == "GET" || req.method == "HEAD") return true;
        std::string origin = req.get_header_value("Origin");
        if (!origin.empty() && origin != "http://" + host) {
            answerError(res, 403, "writes come from the preview's own page only");
            return false;
        }
        if ((req.method == "PUT" || req.method == "POST") && !isJson(req)) {
            answerError(res, 415, "send the body as application/json");
            return false;
        }
        return true;
    }

    void route() {
        server.Get(R"(/([A-Za-z0-9_-]*(\.[A-Za-z0-9]+)?))", [](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            const PageFile* file = findPageFile(name.empty() ? "index.html" : name);
            if (!file) return answerError(res, 404, "nothing is served at this path");
            res.set_header("Content-Security-Policy",
                           "default-src 'self'; img-src 'self' data:; object-src 'none'; frame-ancestors 'none'");
            res.set_content(std::string(file->bytes), contentType(file->name));
        });

        server.Get("/api/pane", [this](const httplib::Request&, httplib::Response& res) {
            answerFromHost(res, [&preview = preview] { return HostAnswer{HostAnswer::Outcome::Done, preview.pane()}; });
        });

        server.Put(R"(/api/settings/([A-Za-z0-9_]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::optional<Json> value = Json::parse(req.body);
            if (!value) return answerError(res, 400, "the body is not a JSON value");
            answerFromHost(res, [&preview = preview, key = std::string(req.matches[1]), value = *value] {
                return preview.writeSetting(key, value);
            });
        });

        server.Delete(R"(/api/settings/([A-Za-z0-9_]+))", [this](const httplib::Request& req, httplib::Response& res) {
            answerFromHost(res, [&preview = preview, key = std::string(req.matches[1])] { return preview.removeSetting(key); });
        });

        server.Post("/api/event", [this](const httplib::Request& req, httplib::Response& res) {
            std::optional<Json> body = Json::parse(req.body);
            const Json* line = body ? body->find("line") : nullptr;
            if (!line || !line->isString()) return answerError(res, 400, "send {\"line\": \"an event command\"}");
            answerFromHost(res, [&preview = preview, text = line->asString()] { return preview.playEvent(text); });
        });

        server.Get("/api/format", [this](const httplib::Request& req, httplib::Response& res) {
            if (!req.has_param("pattern")) return answerError(res, 400, "give the format as ?pattern=");
            answerFromHost(res, [&preview = preview, pattern = req.get_param_value("pattern")] {
                return HostAnswer{HostAnswer::Outcome::Done, preview.formatNow(pattern)};
            });
        });

        server.Get("/api/events", [this](const httplib::Request&, httplib::Response& res) { stream(res); });
    }

    // The page's one long request: every news of the feed as it comes,
    // until the page goes away or the server stops.
    void stream(httplib::Response& res) {
        auto seen = std::make_shared<PreviewFeed::Position>();
        res.set_chunked_content_provider("text/event-stream", [this, seen](size_t offset, httplib::DataSink& sink) {
            std::string news = offset == 0 ? "retry: 1000\n\n" : "";
            news += feed.waitForNews(*seen, std::chrono::duration_cast<std::chrono::milliseconds>(kStreamHeartbeat));
            if (feed.closed()) {
                sink.done();
                return true;
            }
            if (news.empty()) news = ": still here\n\n";
            return sink.write(news.data(), news.size());
        });
    }
};

PreviewServer::PreviewServer(LivePreview& preview, PreviewFeed& feed) : impl_(std::make_unique<Impl>(preview, feed)) {}

PreviewServer::~PreviewServer() {
    stop();
    join();
}

std::optional<int> PreviewServer::bind(int port) {
    int bound = port == 0 ? impl_->server.bind_to_any_port(kLoopback) : (impl_->server.bind_to_port(kLoopback, port) ? port : -1);
    if (bound <= 0) return std::nullopt;
    impl_->port = bound;
    return bound;
}

void PreviewServer::start() {
    impl_->listener = std::thread([impl = impl_.get()] {
        impl->server.listen_after_bind();
        impl->finished = true;
    });
}

void PreviewServer::stop() { impl_->server.stop(); }

bool PreviewServer::finished() const { return impl_->finished.load(); }

void PreviewServer::join() {
    if (impl_->listener.joinable()) impl_->listener.join();
}

} // namespace sim::serve
