#include "sim/serve/LivePreview.h"
#include "sim/serve/PreviewFeed.h"
#include "sim/serve/PreviewRequests.h"
#include "sim/serve/RequestFront.h"
#include "sim/serve/ServerLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace sim::serve {
namespace {

// The admission checks alone: they read the request line and headers and
// never reach the host, so a preview that never boots will do.
class Admission : public testing::Test {
protected:
    Admission() : preview("/nonexistent", feed), requests(preview, nullptr) { requests.setPort(4321); }

    std::optional<int> refusalOf(const std::string& method, const std::string& contentType) const {
        HttpRequest request{method, "/api/settings/kQVLEnabled", {}, {{"Host", "127.0.0.1:4321"}}, "true"};
        if (!contentType.empty()) request.headers.emplace_back("content-type", contentType);
        std::optional<HttpAnswer> refusal = requests.refusal(request);
        return refusal ? std::optional<int>(refusal->status) : std::nullopt;
    }

    PreviewFeed feed;
    LivePreview preview;
    PreviewRequests requests;
};

// Media types compare without regard to case, with or without parameters;
// only JSON is taken for a body.
TEST_F(Admission, MediaTypesCompareWithoutCase) {
    for (const char* type : {"application/json", "APPLICATION/JSON", "Application/Json; charset=utf-8",
                             "application/json ; charset=UTF-8", " application/json"})
        EXPECT_EQ(refusalOf("PUT", type), std::nullopt) << type;
    for (const char* type : {"", "text/plain", "application/jsonx", "application/json-patch+json", "text/json",
                             "application", "APPLICATION/JSON5"})
        EXPECT_EQ(refusalOf("POST", type), 415) << type;
    EXPECT_EQ(refusalOf("DELETE", ""), std::nullopt);  // no body, no type needed
}

// The front's rule for a request's head: its end is found past the empty
// line, a head of too many lines or bytes is refused whether or not it has
// ended, and the body it announces is known only when plainly given.
TEST(RequestHead, EndsAtItsEmptyLineWithinItsLimits) {
    const std::string line = "GET / HTTP/1.1\r\n";
    auto headers = [](size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) text += "X-" + std::to_string(i) + ": y\r\n";
        return text;
    };
    const std::string full = line + headers(limits::kHeaderLines) + "\r\n";
    const struct {
        std::string bytes;
        size_t end;
        bool tooLarge;
        std::optional<size_t> bodyLength;
    } cases[] = {
        {line + "Host: a\r\n\r\nbody", line.size() + 11, false, std::nullopt},
        {line + "Host: a\r\n", 0, false, std::nullopt},  // more to come
        {line + "Host: a\n\n", 0, false, std::nullopt},  // bare line feeds end nothing
        {full, full.size(), false, std::nullopt},
        {line + headers(limits::kHeaderLines + 1) + "\r\n", 0, true, std::nullopt},
        {line + headers(limits::kHeaderLines + 1), 0, true, std::nullopt},  // refused before it ends
        {line + "X: " + std::string(limits::kHeadBytes, 'y') + "\r\n\r\n", 0, true, std::nullopt},
        {line + "X: " + std::string(limits::kHeadBytes, 'y'), 0, true, std::nullopt},
        {line + "\r\n" + std::string(limits::kHeadBytes, 'b'), line.size() + 2, false, std::nullopt},  // a large body is no head
        {line + "Content-Length: 12\r\n\r\n", line.size() + 22, false, 12},
        {line + "content-LENGTH:  7 \r\n\r\n", line.size() + 23, false, 7},
        {line + "Content-Length: 7\r\nContent-Length: 7\r\n\r\n", line.size() + 40, false, std::nullopt},
        {line + "Content-Length: 7\r\nTransfer-Encoding: chunked\r\n\r\n", line.size() + 49, false, std::nullopt},
        {line + "Content-Length: 7x\r\n\r\n", line.size() + 22, false, std::nullopt},
        {line + "X-Content-Length: 7\r\n\r\n", line.size() + 23, false, std::nullopt},
    };
    for (const auto& c : cases) {
        HeadScan scan = scanHead(c.bytes);
        EXPECT_EQ(scan.end, c.end) << c.bytes.substr(0, 60);
        EXPECT_EQ(scan.tooLarge, c.tooLarge) << c.bytes.substr(0, 60);
        EXPECT_EQ(scan.bodyLength, c.bodyLength) << c.bytes.substr(0, 60);
    }
}

} // namespace
} // namespace sim::serve
