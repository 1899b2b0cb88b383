// The live preview's HTTP input, below the socket: a request as the HTTP
// library hands it over goes through the admission checks and the answer
// of its path, as the server's handlers run them, on one preview of a
// device with the module loaded. Settings writes are checked against the
// catalogue and written, event lines are compiled by the scenario layer
// and played when they are device events; whatever a request sends, it
// gets an answer and the host lives on to take the next one.
//
// The input is a request in HTTP's own shape, without the version:
//
//   METHOD PATH[?NAME=VALUE&...]
//   Name: value
//   ...
//   (an empty line)
//   the body
//
// The path and the parameters arrive as they are, as the library passes
// them on once it decoded them; a line ends at "\n", a "\r" before it is
// dropped.

#include "sim/root/DeviceLayout.h"
#include "sim/serve/LivePreview.h"
#include "sim/serve/PreviewFeed.h"
#include "sim/serve/PreviewRequests.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace {

using sim::serve::HttpRequest;

constexpr int kPort = 8080;

// One preview for the whole process, as `serve` has one; it is never torn
// down, as the module's shared objects outlive any teardown.
sim::serve::LivePreview& preview() {
    static sim::root::TemporaryRoot root;
    static sim::serve::PreviewFeed feed;
    static sim::serve::LivePreview* booted = [] {
        sim::root::layOutDevice(root.path(), sim::root::builtModuleLibrary());
        auto* made = new sim::serve::LivePreview(root.path(), feed);
        made->boot(sim::serve::LivePreview::Clock::Virtual);
        return made;
    }();
    return *booted;
}

sim::serve::PreviewRequests& requests() {
    // The fuzzing thread is the host's thread: work runs at once.
    static sim::serve::PreviewRequests handler = [] {
        sim::serve::PreviewRequests made(preview(), [](std::function<sim::serve::HostAnswer()> work) {
            return std::optional<sim::serve::HostAnswer>(work());
        });
        made.setPort(kPort);
        return made;
    }();
    return handler;
}

// The next line of `text`, without its end, and `text` moved past it.
std::string_view takeLine(std::string_view& text) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

HttpRequest requestOf(std::string_view text) {
    HttpRequest request;
    std::string_view first = takeLine(text);
    size_t space = first.find(' ');
    request.method = first.substr(0, space);
    std::string_view target = space == std::string_view::npos ? std::string_view() : first.substr(space + 1);
    size_t question = target.find('?');
    request.path = target.substr(0, question);
    for (std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
         !query.empty();) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        size_t equals = pair.find('=');
        request.params.emplace(pair.substr(0, equals), equals == std::string_view::npos ? "" : pair.substr(equals + 1));
    }
    while (!text.empty()) {
        std::string_view line = takeLine(text);
        if (line.empty()) break;
        size_t colon = line.find(':');
        std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
        while (value.starts_with(' ')) value.remove_prefix(1);
        request.headers.emplace_back(line.substr(0, colon), value);
    }
    // A longer body is refused by the server before any of this runs.
    request.body = text.substr(0, sim::serve::kMaxBodyBytes);
    return request;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HttpRequest request = requestOf(std::string_view(reinterpret_cast<const char*>(data), size));
    std::optional<sim::serve::HttpAnswer> answer = requests().refusal(request);
    if (!answer) answer = requests().answer(request);
    // What the request started (timers, animations, posts) runs before the
    // next one, as the preview's loop turns between requests. The picture
    // is drawn after a write that was taken, which may have put the
    // request's texts on screen; after anything else it is the one drawn
    // before, and drawing it again would take most of the run's time.
    bool wrote = answer->status == 200 && request.method != "GET" && request.method != "HEAD";
    preview().turn(1, wrote ? sim::serve::LivePreview::Drawing::Done : sim::serve::LivePreview::Drawing::Skipped);
    return 0;
}
