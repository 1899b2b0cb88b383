// The live preview's requests below the socket, on one preview with the
// module loaded (booted once per process, as `serve` boots it), with the
// host's work run at once: string settings the settings file cannot hold
// are refused, and a settings file no reader can take does not stop the
// preview at its next read or write.

#include "sim/root/DeviceLayout.h"
#include "sim/serve/LivePreview.h"
#include "sim/serve/PreviewFeed.h"
#include "sim/serve/PreviewRequests.h"

#include "objc/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using sim::serve::HttpAnswer;
using sim::serve::HttpRequest;

constexpr int kPort = 8123;

class PreviewRequestsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new sim::root::TemporaryRoot;
        sim::root::layOutDevice(root_->path(), sim::root::builtModuleLibrary());
        feed_ = new sim::serve::PreviewFeed;
        preview_ = new sim::serve::LivePreview(root_->path(), *feed_);
        preview_->boot(sim::serve::LivePreview::Clock::Virtual);
        requests_ = new sim::serve::PreviewRequests(*preview_, [](std::function<sim::serve::HostAnswer()> work) {
            return std::optional<sim::serve::HostAnswer>(work());
        });
        requests_->setPort(kPort);
    }

    void SetUp() override {
        previousSink_ = objc::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override { objc::setLogSink(previousSink_); }

    HttpAnswer send(const std::string& method, const std::string& path, const std::string& body = "") {
        HttpRequest request{method, path, {}, {{"Host", "127.0.0.1:" + std::to_string(kPort)}}, body};
        if (!body.empty()) request.headers.emplace_back("Content-Type", "application/json");
        if (auto refusal = requests_->refusal(request)) return *refusal;
        HttpAnswer answer = requests_->answer(request);
        preview_->turn(0.1);
        return answer;
    }

    std::filesystem::path userSettings() const {
        return sim::root::underRoot(root_->path(), sim::root::kUserSettingsPath);
    }
    std::string userSettingsText() const {
        std::ifstream in(userSettings(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : log_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // The module's shared objects outlive any teardown, so the preview is
    // never torn down; its temporary root is removed at exit.
    static sim::root::TemporaryRoot* root_;
    static sim::serve::PreviewFeed* feed_;
    static sim::serve::LivePreview* preview_;
    static sim::serve::PreviewRequests* requests_;
    std::vector<std::string> log_;
    objc::LogSink previousSink_;
};

sim::root::TemporaryRoot* PreviewRequestsTest::root_ = nullptr;
sim::serve::PreviewFeed* PreviewRequestsTest::feed_ = nullptr;
sim::serve::LivePreview* PreviewRequestsTest::preview_ = nullptr;
sim::serve::PreviewRequests* PreviewRequestsTest::requests_ = nullptr;

TEST_F(PreviewRequestsTest, StringsTheSettingsFileCannotHoldAreRefusedAndChangeNothing) {
    ASSERT_EQ(send("PUT", "/api/settings/kQVLTimeFormat0", R"("before")").status, 200);
    std::string before = userSettingsText();
    const char* bodies[] = {
        R"("\u0001")",             // a control character through a JSON escape
        "\"a\x01\"",               // the same, raw
        R"("line\r")",             // carriage return
        R"("\u009b")",             // a C1 control
        "\"\xFF\xFE\"",            // raw bytes that are no UTF-8
        "\"\xC0\x80\"",            // an overlong NUL
        "\"\xED\xB0\x80\"",        // a surrogate written as UTF-8
        R"("\uffff")",             // a noncharacter
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        HttpAnswer answer = send("PUT", "/api/settings/kQVLDateFormat0", body);
        EXPECT_EQ(answer.status, 400) << answer.body;
        EXPECT_NE(answer.body.find("kQVLDateFormat0 takes UTF-8 text"), std::string::npos) << answer.body;
    }
    EXPECT_EQ(userSettingsText(), before);
    // Tab and line feed are text a label shows.
    EXPECT_EQ(send("PUT", "/api/settings/kQVLDateFormat0", R"("EEEE\n\td MMMM")").status, 200);
}

// Each write re-places the battery gauge, whose percentage cross-dissolves
// into itself: a slider dragged over a setting that shows nowhere in this
// state leaves every frame as it was, pixel for pixel, the dissolves
// running included (the gauge's thin digits sit on a fractional pixel).
TEST_F(PreviewRequestsTest, WritesOfASettingThatShowsNowhereLeaveThePictureStill) {
    preview_->turn(2, sim::serve::LivePreview::Drawing::Skipped);
    objc::Ref<CGImage> still = preview_->picture();
    for (double value : {0.1, 0.35, 0.6, 0.85}) {
        HttpRequest request{"PUT", "/api/settings/kQVLCellHeadersAlpha", {}, {{"Host", "127.0.0.1:" + std::to_string(kPort)},
                                                                            {"Content-Type", "application/json"}},
                            std::to_string(value)};
        ASSERT_EQ(requests_->answer(request).status, 200);
        // Into the gauge's dissolve of 0.15 s, as the next frames show it.
        for (int frame = 0; frame < 3; ++frame) {
            preview_->turn(0.03, sim::serve::LivePreview::Drawing::Skipped);
            objc::Ref<CGImage> shown = preview_->picture();
            int differing = 0;
            for (int y = 0; y < still->height(); ++y)
                for (int x = 0; x < still->width(); ++x) {
                    CGImage::Pixel a = still->pixel(x, y), b = shown->pixel(x, y);
                    differing += std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) > 6;
                }
            EXPECT_EQ(differing, 0) << "frame " << frame << " after writing " << value;
        }
    }
    EXPECT_EQ(send("DELETE", "/api/settings/kQVLCellHeadersAlpha").status, 200);
}

TEST_F(PreviewRequestsTest, ASettingsFileNoReaderCanTakeDoesNotStopThePreview) {
    // As deep as the file that once overflowed the stack of every reader.
    std::string deep = "<?xml version=\"1.0\"?><plist><dict><key>kQVLEnabled</key>";
    for (int i = 0; i < 220000; ++i) deep += "<array>";
    std::ofstream(userSettings(), std::ios::binary | std::ios::trunc) << deep;

    EXPECT_EQ(send("GET", "/api/pane").status, 200);
    HttpAnswer written = send("PUT", "/api/settings/kQVLEnabled", "false");
    EXPECT_EQ(written.status, 200) << written.body;
    EXPECT_TRUE(logged("com.halvane.quorvel.plist is refused: nesting deeper than 512"));
    // The write replaced the file with one that reads.
    EXPECT_NE(userSettingsText().find("<key>kQVLEnabled</key>\n\t<false/>"), std::string::npos) << userSettingsText();
}

} // namespace
