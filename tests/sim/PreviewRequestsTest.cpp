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

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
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
    // The newest event of that name the feed holds, its data.
    static std::string latest(const std::string& name) {
        sim::serve::PreviewFeed::Position fresh;
        std::string news = feed_->news(fresh);
        size_t at = news.find("event: " + name + "\ndata: ");
        if (at == std::string::npos) return {};
        at = news.find("data: ", at) + 6;
        return news.substr(at, news.find("\n\n", at) - at);
    }
    static std::string runtimeValue(const std::string& key) {
        std::optional<sim::Json> state = sim::Json::parse(latest("state"));
        const sim::Json* runtime = state ? state->find("runtime") : nullptr;
        const sim::Json* value = runtime ? runtime->find(key) : nullptr;
        return value ? value->write(false) : "absent";
    }
    static int occurrences(const std::string& text, const std::string& part) {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
    void play(const std::string& line) {
        sim::Json body = sim::Json::object();
        body.set("line", line);
        HttpAnswer answer = send("POST", "/api/event", body.write(false));
        ASSERT_EQ(answer.status, 200) << line << ": " << answer.body;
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
    // Escaped, the text reaches the setting's check; raw, JSON itself has
    // no such string (RFC 8259 wants control characters escaped, and UTF-8).
    const char* kEscaped = "kQVLDateFormat0 takes UTF-8 text";
    const char* kRaw = "the body is not a JSON value";
    const std::pair<const char*, const char*> bodies[] = {
        {R"("\u0001")", kEscaped},      // a control character through a JSON escape
        {"\"a\x01\"", kRaw},          // the same, raw
        {R"("line\r")", kEscaped},      // carriage return
        {R"("\u009b")", kEscaped},      // a C1 control
        {"\"\xFF\xFE\"", kRaw},        // raw bytes that are no UTF-8
        {"\"\xC0\x80\"", kRaw},        // an overlong NUL
        {"\"\xED\xB0\x80\"", kRaw},    // a surrogate written as UTF-8
        {R"("\uffff")", kEscaped},      // a noncharacter
    };
    for (const auto& [body, message] : bodies) {
        SCOPED_TRACE(body);
        HttpAnswer answer = send("PUT", "/api/settings/kQVLDateFormat0", body);
        EXPECT_EQ(answer.status, 400) << answer.body;
        EXPECT_NE(answer.body.find(message), std::string::npos) << answer.body;
    }
    EXPECT_EQ(userSettingsText(), before);
    // Tab and line feed are text a label shows.
    EXPECT_EQ(send("PUT", "/api/settings/kQVLDateFormat0", R"("EEEE\n\td MMMM")").status, 200);
}

// Each write re-places the battery gauge, whose percentage cross-dissolves
// into itself: a slider dragged over a setting that shows nowhere in this
// state leaves every frame as it was, pixel for pixel, the dissolves
// running included (the gauge's thin digits sit on a fractional pixel).
// Live, so the running lock screen takes the writes up and its dissolves
// are drawn, not a new lock screen settled where its animations end.
TEST_F(PreviewRequestsTest, WritesOfASettingThatShowsNowhereLeaveThePictureStill) {
    preview_->setApply(sim::serve::Apply::Live);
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
    preview_->setApply(sim::serve::Apply::AtNextLock);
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

// A change shows at once, on a lock screen built anew that has what the
// user had set up: the notifications listed, the keypad, the item playing.
TEST_F(PreviewRequestsTest, AChangeShowsOnANewLockScreenThatKeepsTheSituation) {
    play("notify Mail Bob Hi");
    play("notify Messages Ada \"Lunch at one?\"");
    play("play \"Evening Light\" \"The Harbour Lines\"");
    play("passcode on");
    ASSERT_EQ(runtimeValue("kQVLState"), "3");
    std::string built = send("GET", "/api/dump").body;

    // The notifications-and-media state's time format, which the running
    // lock screen takes up only when it is next built.
    ASSERT_EQ(send("PUT", "/api/settings/kQVLTimeFormat3", R"("'first'")").status, 200);
    std::string shown = send("GET", "/api/dump").body;
    EXPECT_NE(shown.find(R"("text": "first")"), std::string::npos);
    EXPECT_EQ(runtimeValue("kQVLState"), "3");
    EXPECT_EQ(runtimeValue("kQVLHasNotifications"), "true");
    EXPECT_EQ(runtimeValue("kQVLIsShowingMediaControls"), "true");
    // Each notification and the keypad as often as before.
    for (const char* part : {R"("Bob")", R"("Ada")", "SBUIPasscodeLockNumberPad"}) {
        EXPECT_GT(occurrences(built, part), 0) << part;
        EXPECT_EQ(occurrences(shown, part), occurrences(built, part)) << part;
    }

    // Writes in a burst are taken up together; the last one shows.
    for (const char* format : {R"("'second'")", R"("'third'")", R"("'last'")"}) {
        HttpRequest request{"PUT", "/api/settings/kQVLTimeFormat3", {},
                            {{"Host", "127.0.0.1:" + std::to_string(kPort)}, {"Content-Type", "application/json"}},
                            format};
        ASSERT_EQ(requests_->answer(request).status, 200);
    }
    preview_->turn(0.5);
    shown = send("GET", "/api/dump").body;
    EXPECT_NE(shown.find(R"("text": "last")"), std::string::npos);
    EXPECT_EQ(runtimeValue("kQVLState"), "3");
}

// Undo and redo walk the preview's changes, imports and resets included,
// in order; a refused import is no change and no step.
TEST_F(PreviewRequestsTest, UndoAndRedoWalkEveryKindOfChange) {
    const int sizes = 60;
    for (int size = 1; size <= sizes; ++size)
        ASSERT_EQ(send("PUT", "/api/settings/kQVLDateFontSize0", std::to_string(size)).status, 200);
    std::string exported = send("GET", "/api/export").body;
    ASSERT_NE(exported.find("<key>kQVLDateFontSize0</key>\n\t<real>60</real>"), std::string::npos) << exported;

    ASSERT_EQ(send("PUT", "/api/settings/kQVLTimeFormat0", R"("HH")").status, 200);
    ASSERT_EQ(send("POST", "/api/reset", R"({"group": "Date label"})").status, 200);
    EXPECT_EQ(userSettingsText().find("kQVLDateFontSize0"), std::string::npos);
    EXPECT_NE(userSettingsText().find("kQVLTimeFormat0"), std::string::npos) << "another group's setting went too";
    EXPECT_EQ(send("POST", "/api/reset", R"({"group": "No such group"})").status, 404);

    // Not a settings plist: refused, nothing written, no step.
    std::string before = userSettingsText();
    std::string notSettings = R"(<plist version="1.0"><dict><key>Other</key><true/></dict></plist>)";
    sim::Json upload = sim::Json::object();
    upload.set("plist", sim::serve::base64(std::vector<uint8_t>(notSettings.begin(), notSettings.end())));
    upload.set("name", "other.plist");
    HttpAnswer refused = send("POST", "/api/import", upload.write(false));
    EXPECT_EQ(refused.status, 400);
    EXPECT_NE(refused.body.find("other.plist is not a settings plist"), std::string::npos) << refused.body;
    EXPECT_NE(refused.body.find("Other"), std::string::npos) << refused.body;
    EXPECT_EQ(send("POST", "/api/import", R"({"plist": "not base64!"})").status, 400);
    EXPECT_EQ(userSettingsText(), before);

    // The export imported again: the settings of then, as a step.
    upload.set("plist", sim::serve::base64(std::vector<uint8_t>(exported.begin(), exported.end())));
    ASSERT_EQ(send("POST", "/api/import", upload.write(false)).status, 200) << refused.body;
    EXPECT_NE(userSettingsText().find("<real>60</real>"), std::string::npos);
    EXPECT_EQ(userSettingsText().find("kQVLTimeFormat0"), std::string::npos);

    // Back through the import, the reset, the format and every size.
    ASSERT_EQ(send("POST", "/api/undo", "{}").status, 200);
    EXPECT_EQ(userSettingsText(), before);
    ASSERT_EQ(send("POST", "/api/undo", "{}").status, 200);
    EXPECT_NE(userSettingsText().find("<real>60</real>"), std::string::npos);
    ASSERT_EQ(send("POST", "/api/undo", "{}").status, 200);
    EXPECT_EQ(userSettingsText().find("kQVLTimeFormat0"), std::string::npos);
    for (int size = sizes - 1; size >= 1; --size) {
        ASSERT_EQ(send("POST", "/api/undo", "{}").status, 200);
        ASSERT_NE(userSettingsText().find("<real>" + std::to_string(size) + "</real>"), std::string::npos) << size;
    }
    ASSERT_EQ(send("POST", "/api/undo", "{}").status, 200);
    EXPECT_EQ(userSettingsText().find("kQVLDateFontSize0"), std::string::npos);
    EXPECT_EQ(send("POST", "/api/undo", "{}").status, 400) << "the preview started with these settings";
    EXPECT_NE(latest("state").find(R"("history": {"undo": 0, "redo": 63})"), std::string::npos) << latest("state");

    for (int step = 0; step < 63; ++step) ASSERT_EQ(send("POST", "/api/redo", "{}").status, 200) << step;
    EXPECT_NE(userSettingsText().find("<real>60</real>"), std::string::npos);
    EXPECT_EQ(send("POST", "/api/redo", "{}").status, 400);
    ASSERT_EQ(send("POST", "/api/reset", "{}").status, 200);
    EXPECT_EQ(userSettingsText().find("<key>"), std::string::npos);
}

// A theme is an import of its plist, undone like one; its picture is the
// lock screen drawn with it.
TEST_F(PreviewRequestsTest, AThemeIsAnImportThatCanBeUndoneAndHasItsPicture) {
    HttpAnswer listed = send("GET", "/api/themes");
    ASSERT_EQ(listed.status, 200);
    for (const char* name : {R"("minimal")", R"("large-clock")", R"("colourful-media")"})
        EXPECT_NE(listed.body.find(name), std::string::npos) << name;

    ASSERT_EQ(send("PUT", "/api/settings/kQVLEnabled", "false").status, 200);
    std::string mine = userSettingsText();
    HttpAnswer applied = send("POST", "/api/theme", R"({"name": "large-clock"})");
    ASSERT_EQ(applied.status, 200) << applied.body;
    EXPECT_NE(userSettingsText().find("<string>HH*mm</string>"), std::string::npos) << userSettingsText();
    EXPECT_EQ(userSettingsText().find("kQVLEnabled"), std::string::npos) << "a theme replaces the settings, as an import";
    preview_->turn(1 / sim::serve::kRelocksPerSecond);  // the new lock screen, at the pace changes are taken up
    EXPECT_TRUE(std::regex_search(send("GET", "/api/dump").body, std::regex(R"("text": "\d\d\\n\d\d")")))
        << "the clock is not drawn with the theme's hours above its minutes";
    ASSERT_EQ(send("POST", "/api/undo", "{}").status, 200);
    EXPECT_EQ(userSettingsText(), mine);
    EXPECT_EQ(send("POST", "/api/theme", R"({"name": "nope"})").status, 404);
    EXPECT_EQ(send("POST", "/api/theme", R"({"theme": "minimal"})").status, 400);

    HttpAnswer minimal = send("GET", "/api/themes/minimal.png");
    ASSERT_EQ(minimal.status, 200) << minimal.body;
    EXPECT_EQ(minimal.contentType, "image/png");
    EXPECT_EQ(minimal.body.substr(0, 4), "\x89PNG");
    HttpAnswer large = send("GET", "/api/themes/large-clock.png");
    ASSERT_EQ(large.status, 200);
    EXPECT_TRUE(large.body != minimal.body) << "two themes drew one picture";
    for (const char* path : {"/api/themes/nope.png", "/api/themes/../minimal.png", "/api/themes/minimal"})
        EXPECT_EQ(send("GET", path).status, 404) << path;
}

TEST_F(PreviewRequestsTest, LiveLeavesTheLockScreenAsItIsUntilItPicksAChangeUp) {
    EXPECT_EQ(send("PUT", "/api/apply", R"({"mode": "sometimes"})").status, 400);
    ASSERT_EQ(send("PUT", "/api/apply", R"({"mode": "live"})").status, 200);
    EXPECT_NE(latest("state").find(R"("apply": "live")"), std::string::npos) << latest("state");
    preview_->turn(2);  // the boot's animations end
    std::string before = latest("frame");
    ASSERT_EQ(send("PUT", "/api/settings/kQVLTimeFormat0", R"("HH.mm")").status, 200);
    preview_->turn(2);  // the gauge's cross-dissolve, which any write starts
    EXPECT_TRUE(latest("frame") == before) << "the live lock screen changed";

    // Back to the next lock's picture: the change waiting shows at once.
    ASSERT_EQ(send("PUT", "/api/apply", R"({"mode": "next-lock"})").status, 200);
    EXPECT_TRUE(latest("frame") != before) << "the picture did not change";
    EXPECT_NE(latest("state").find(R"("apply": "next-lock")"), std::string::npos) << latest("state");
}

} // namespace
