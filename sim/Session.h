#pragma once
// One play of a scenario: a host booted on a device root, the output
// folder, the virtual clock as the scenario moved it, the notifications
// posted since the last dump, and the count of failed expectations.

#include "sim/Expect.h"
#include "sim/Json.h"
#include "sim/Scenario.h"
#include "sim/TextContrast.h"
#include "simhost/Host.h"
#include "quartz/CGGeometry.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The most pixels a screen, and so a snapshot, may have: width times height
// in points, each times the scale. Every phone and tablet screen has under
// six million; far beyond, one picture takes minutes and gigabytes to draw.
inline constexpr double kMaxPicturePixels = 32e6;

// The lock screen draws at most this many frames a second while it moves:
// the live preview's pace, and the frame rate of an animated snapshot.
inline constexpr double kFramesPerSecond = 30;

// The most frames one animated snapshot may have: a minute at the frame
// rate. Each frame is a full render and its encoding.
inline constexpr int kMaxAnimationFrames = 1800;

// Why a picture of that size in points at that scale is refused, or empty
// when it is within the budget.
std::string pictureSizeProblem(double width, double height, double scale);

// A picture a play drew: its file, the line of its `snapshot` and the
// lock-screen state the module's runtime store held then (nothing without
// the module; 0 before the module first announced one, as the store's
// typed read answers).
struct Picture {
    std::string fileName;
    int line = 0;
    std::optional<int> state;
    double at = 0;  // seconds into the animations, or 0 for the model
    // An animated picture: the presentation from `at` to `until` seconds,
    // in `frames` frames.
    std::optional<double> until;
    int frames = 1;
    // The texts a still shows and their contrast (none for an animation or
    // a picture without the lock screen).
    std::vector<TextContrast> texts;
    // ColorFlow could colour the lock screen (installed, its lock-screen
    // entry on), and had announced colours that it had not reverted.
    bool colorFlowActive = false;
    bool colorFlowColours = false;
};

// The moments of an animated snapshot from `from` to `to` seconds, `every`
// seconds apart: `from`, then on while the stretch lasts, `to` itself
// when it falls on a step (within a millionth of one).
std::vector<double> animationMoments(double from, double to, double every);

// Why an animated snapshot of that stretch is refused (more frames than
// kMaxAnimationFrames), or empty.
std::string animationFramesProblem(double from, double to, double every);

class Session {
public:
    Session(std::filesystem::path root, std::filesystem::path outFolder, std::string scenarioName);
    ~Session();

    simhost::Host& host() { return *host_; }
    const std::filesystem::path& root() const { return root_; }
    const std::string& scenarioName() const { return scenarioName_; }

    // Boot and time, kept beside the host so the dump can show them.
    void load(bool withLibraries);
    void advance(double seconds);

    // The current document; the posted notifications stay pending until a
    // dump file takes them.
    Json currentDump();
    void writeDump(const std::string& fileName);
    void snapshot(const std::string& fileName, double atSeconds);
    // An animated WebP of the presentation at animationMoments(from, to,
    // every), each frame shown for `every` seconds.
    void animation(const std::string& fileName, double from, double to, double every);
    void expect(const Path& path, Comparison op, const Json& expected);

    // Runs every step in order; answers the exit status (0, or 1 when an
    // expectation failed).
    int play(const Scenario& scenario);

    // A problem that does not stop the play, on standard error, with the
    // line of the step that met it.
    void warn(const std::string& message) const;
    // A problem that stops it: a ScenarioError naming the line and the
    // command.
    [[noreturn]] void fail(const char* command, const std::string& problem) const;
    // The line of the step being played (0 before the first); read from any
    // thread, for the log lines of a play.
    int currentLine() const { return line_.load(); }

    int failedExpectations() const { return failures_; }
    // The files the play wrote, in order.
    const std::vector<std::filesystem::path>& writtenFiles() const { return written_; }
    // The pictures among them, in order.
    const std::vector<Picture>& pictures() const { return pictures_; }

    // Writes a file of the output folder; a symbolic link in its place is
    // refused, so a planted link cannot send the bytes elsewhere. A failure
    // names `command`.
    void writeOutput(const char* command, const std::string& fileName, std::string_view bytes);

private:
    std::optional<int> lockScreenState() const;
    // The screen's size in points, checked against the picture budget.
    CGSize pictureSize(const char* command);
    void layOutPendingViews();

    std::filesystem::path root_;
    std::filesystem::path outFolder_;
    std::string scenarioName_;
    std::unique_ptr<simhost::Host> host_;
    double elapsed_ = 0;  // seconds advanced since the boot clock
    std::vector<simhost::PostedNotification> pendingPosted_;
    std::atomic<int> line_ = 0;
    int failures_ = 0;
    std::vector<std::filesystem::path> written_;
    std::vector<Picture> pictures_;
};

} // namespace sim
