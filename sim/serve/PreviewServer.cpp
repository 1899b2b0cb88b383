#include "sim/serve/PreviewServer.h"

#include "sim/serve/EventStreams.h"
#include "sim/serve/HostCall.h"
#include "sim/serve/RequestFront.h"
#include "sim/serve/RequestStream.h"
#include "sim/serve/ServerLimits.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace sim::serve {

namespace {

using namespace std::chrono_literals;

// How long a request waits for the host before it is answered 503.
constexpr auto kHostPatience = 10s;

// The request a worker thread answers now: its handlers reach the
// connection through it (to close it after, or to hand it to the streams).
thread_local RequestStream* tServing = nullptr;

// cpp-httplib's request parser and answer writer, on the connections the
// front hands over, rather than on sockets it accepts itself.
class RequestAnswerer : public httplib::Server {
public:
    // False when the connection cannot carry another request; `closed`
    // when the client asked to close it.
    bool answer(httplib::Stream& stream, bool last, bool& closed) { return process_request(stream, last, closed, nullptr); }
};

// The request as PreviewRequests reads it.
HttpRequest plainRequest(const httplib::Request& req, std::string body) {
    HttpRequest request{req.method, req.path, {}, {}, std::move(body)};
    for (const auto& [name, value] : req.params) request.params.emplace(name, value);
    for (const auto& [name, value] : req.headers) request.headers.emplace_back(name, value);
    return request;
}

void send(const HttpAnswer& answer, httplib::Response& res) {
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    res.set_content(answer.body, answer.contentType);
}

HttpAnswer tooLargeAnswer() {
    return errorAnswer(413, "the body is larger than the server takes (" + std::to_string(kMaxBodyBytes / 1024) + " KiB)");
}

// The body, decoded, whatever its codings, up to kMaxBodyBytes; nothing,
// with `res` answered and the connection to be closed, when it is larger
// or cannot be read.
std::optional<std::string> readBody(const httplib::ContentReader& reader, httplib::Response& res) {
    std::string body;
    bool tooLarge = false;
    bool read = reader([&](const char* data, size_t length) {
        tooLarge = length > kMaxBodyBytes - body.size();
        if (!tooLarge) body.append(data, length);
        return !tooLarge;
    });
    if (read && !tooLarge) return body;
    tServing->closeAfter();
    if (tooLarge || res.status == 413 || tServing->overLimit())
        send(tooLargeAnswer(), res);
    else
        send(errorAnswer(res.status >= 400 ? res.status : 400, "the body could not be read"), res);
    return std::nullopt;
}

} // namespace

struct PreviewServer::Impl {
    PreviewRequests requests;
    RequestAnswerer http;
    EventStreams streams;
    std::unique_ptr<RequestFront> front;

    std::mutex lock;
    std::condition_variable queued;
    std::deque<Connection> ready;  // complete heads, for the workers
    bool stopping = false;
    std::vector<std::thread> workers;
    std::atomic<size_t> workersRunning{0};

    Impl(LivePreview& preview, PreviewFeed& feed)
        : requests(preview, [](std::function<HostAnswer()> work) { return callOnHost(std::move(work), kHostPatience); }),
          streams(feed) {
        http.set_payload_max_length(kMaxBodyBytes);
        http.set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits::kIdlePatience).count());
        http.set_keep_alive_max_count(limits::kRequestsPerConnection);
        http.set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-store"}});
        // Before the body is read, so a refused request's body is never
        // taken (and the connection cannot carry another).
        http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            std::optional<HttpAnswer> refusal = requests.refusal(plainRequest(req, {}));
            if (!refusal && req.get_header_value<uint64_t>("Content-Length") > kMaxBodyBytes) refusal = tooLargeAnswer();
            if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
            tServing->closeAfter();
            send(*refusal, res);
            return httplib::Server::HandlerResponse::Handled;
        });
        // What the library refuses itself (a request it cannot read, a path
        // no handler takes) is answered in the same form.
        http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (res.status == 400 || res.status == 413) tServing->closeAfter();
            if (!res.body.empty()) return;
            send(res.status == 413 ? tooLargeAnswer()
                                   : errorAnswer(res.status, res.status == 404 ? "nothing is served at this path"
                                                                               : "the request was refused"),
                 res);
        });
        route();
    }

    void route() {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) { respond(plainRequest(req, {}), res); };
        auto handleWithBody = [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
            if (std::optional<std::string> body = readBody(reader, res)) respond(plainRequest(req, std::move(*body)), res);
        };
        // Every path of every method the page uses; PreviewRequests tells
        // them apart. A method with a body reads it through the limit.
        http.Get(".*", handle);
        http.Put(".*", handle);
        http.Post(".*", handle);
        http.Delete(".*", handle);
        http.Put(".*", handleWithBody);
        http.Post(".*", handleWithBody);
        http.Delete(".*", handleWithBody);
    }

    void respond(const HttpRequest& request, httplib::Response& res) {
        HttpAnswer answer = requests.answer(request);
        if (!answer.eventStream) return send(answer, res);
        if (request.method == "HEAD") return res.set_content("", "text/event-stream");
        if (!streams.add(tServing->connection()))
            return send(errorAnswer(503, "too many event streams are open; close one"), res);
        tServing->handOver();
    }

    void enqueue(Connection connection) {
        {
            std::lock_guard guard(lock);
            if (stopping) return;  // closed with it
            ready.push_back(std::move(connection));
        }
        queued.notify_one();
    }

    void work() {
        while (true) {
            Connection connection;
            {
                std::unique_lock guard(lock);
                queued.wait(guard, [&] { return stopping || !ready.empty(); });
                if (stopping) break;
                connection = std::move(ready.front());
                ready.pop_front();
            }
            serve(std::move(connection));
        }
        --workersRunning;
    }

    // One request; a connection that can carry another goes back to the
    // front to wait for it.
    void serve(Connection connection) {
        bool last = connection.served + 1 >= limits::kRequestsPerConnection;
        bool closed = false;
        RequestStream stream(connection);
        tServing = &stream;
        bool answered = http.answer(stream, last, closed);
        tServing = nullptr;
        if (stream.handedOver()) return;
        stream.finish();
        if (!answered || closed || last || stream.mustClose()) return front->close(std::move(connection));
        ++connection.served;
        front->resume(std::move(connection));
    }
};

PreviewServer::PreviewServer(LivePreview& preview, PreviewFeed& feed) : impl_(std::make_unique<Impl>(preview, feed)) {}

PreviewServer::~PreviewServer() {
    stop();
    join();
}

std::optional<int> PreviewServer::bind(int port) {
    Socket listener = listenOn(kLoopback, port);
    if (!listener) return std::nullopt;
    int bound = boundPort(listener);
    impl_->front = std::make_unique<RequestFront>(std::move(listener),
                                                  [impl = impl_.get()](Connection connection) { impl->enqueue(std::move(connection)); });
    impl_->requests.setPort(bound);
    return bound;
}

void PreviewServer::start() {
    impl_->streams.start();
    impl_->workersRunning = limits::kWorkers;
    for (size_t i = 0; i < limits::kWorkers; ++i) impl_->workers.emplace_back([impl = impl_.get()] { impl->work(); });
    if (impl_->front) impl_->front->start();
}

void PreviewServer::stop() {
    if (impl_->front) impl_->front->stop();
    impl_->streams.stop();
    {
        std::lock_guard guard(impl_->lock);
        impl_->stopping = true;
        impl_->ready.clear();
    }
    impl_->queued.notify_all();
}

bool PreviewServer::finished() const { return impl_->workersRunning.load() == 0; }

void PreviewServer::join() {
    if (impl_->front) impl_->front->join();
    impl_->streams.join();
    for (std::thread& worker : impl_->workers)
        if (worker.joinable()) worker.join();
}

} // namespace sim::serve
