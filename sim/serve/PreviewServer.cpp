#include "sim/serve/PreviewServer.h"

#include "sim/serve/HostCall.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace sim::serve {

namespace {

using namespace std::chrono_literals;

// How long a request waits for the host before it is answered 503.
constexpr auto kHostPatience = 10s;
// How often a quiet stream sends a comment, so a page that went away is
// noticed and its thread freed.
constexpr auto kStreamHeartbeat = 10s;

// The request as PreviewRequests reads it; the body is read only for the
// handlers, after admission.
HttpRequest plainRequest(const httplib::Request& req) {
    HttpRequest request{req.method, req.path, {}, {}, req.body};
    for (const auto& [name, value] : req.params) request.params.emplace(name, value);
    for (const auto& [name, value] : req.headers) request.headers.emplace_back(name, value);
    return request;
}

void send(const HttpAnswer& answer, httplib::Response& res) {
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    res.set_content(answer.body, answer.contentType);
}

} // namespace

struct PreviewServer::Impl {
    PreviewFeed& feed;
    PreviewRequests requests;
    httplib::Server server;
    std::thread listener;
    std::atomic<bool> finished{false};

    Impl(LivePreview& preview, PreviewFeed& f)
        : feed(f), requests(preview, [](std::function<HostAnswer()> work) { return callOnHost(std::move(work), kHostPatience); }) {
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
        // Before the body is read, so a refused request's body is never taken.
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            std::optional<HttpAnswer> refusal = requests.refusal(plainRequest(req));
            if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
            send(*refusal, res);
            return httplib::Server::HandlerResponse::Handled;
        });
        // What the library refuses itself (a body over the limit, a request
        // it cannot read) is answered in the same form.
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return;
            send(errorAnswer(res.status, res.status == 413 ? "the body is larger than the server takes"
                                         : res.status == 404 ? "nothing is served at this path"
                                                             : "the request was refused"),
                 res);
        });
        route();
    }

    void route() {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            HttpAnswer answer = requests.answer(plainRequest(req));
            if (answer.eventStream) return stream(res);
            send(answer, res);
        };
        // Every path of every method the page uses; PreviewRequests tells
        // them apart.
        server.Get(".*", handle);
        server.Put(".*", handle);
        server.Delete(".*", handle);
        server.Post(".*", handle);
    }

    // The page's one long request: every news of the feed as it comes,
    // until the page goes away or the server stops.
    void stream(httplib::Response& res) {
        // The page watches for as long as the library keeps this provider,
        // that is until a write fails or the server stops.
        auto watcher = std::make_shared<PreviewFeed::Watcher>(feed);
        res.set_chunked_content_provider("text/event-stream", [this, watcher](size_t offset, httplib::DataSink& sink) {
            std::string news = offset == 0 ? "retry: 1000\n\n" : "";
            news += feed.waitForNews(watcher->seen, std::chrono::duration_cast<std::chrono::milliseconds>(kStreamHeartbeat));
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
    impl_->requests.setPort(bound);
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
