/*
 * Plays a compiled scenario's steps against a simulated host and turns the host's state into JSON
 * dumps, pictures and checks. The play loop records the current step's line before running it, so
 * errors, warnings and failed checks can name it. Dumps and checks share one JSON document built
 * on demand, and that document, stills and animations lay out pending views before reading them.
 * Notifications the host has posted gather in the session until a dump is written, so a check does
 * not use them up. Before the host is loaded, pictures are blank and the document holds no views,
 * controllers or objects.
 */
#include "sim/Session.h"

#include "sim/Dump.h"
#include "sim/InstalledTable.h"
#include "sim/ModuleRuntime.h"
#include "sim/WebPAnimation.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "render/Snapshot.h"
#include "quartz/CGContext.h"
#include "quartz/ImageCodec.h"
#include "uikit/UIViewAnimation.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace sim {

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long daysFromCivil(long y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the previous year, so a leap day is the
    // last day of its year and needs no special case. 1970-01-01 becomes year 1969, era 4, yoe
    // 369, doy 306 and doe 135080, which gives 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Integer division truncates towards zero, so a negative year is shifted by 399 first to land
    // in the era below it.
    long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void civilFromDays(long z, long& y, unsigned& m, unsigned& d) {
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters only on an era's final
    // day: doe 146096 would otherwise give year 400 instead of 399.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 10 and 11 are January and February, which belong to the
    // next civil year; the line below adds it.
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

// Division that rounds down, so that a moment before 1970 falls in the
// day and second before it rather than towards zero.
long long floorDivide(long long value, long long divisor) {
    long long quotient = value / divisor;
    // Needs a positive divisor. -1 / 1000 truncates to 0 with remainder -1, so the result becomes
    // -1.
    return quotient - (value % divisor < 0);
}

// "YYYY-MM-DD HH:MM:SS" moved by `elapsed` seconds, as "YYYY-MM-DDTHH:MM:SS"
// (with milliseconds when the time is not on a whole second).
std::string localTimeAfter(const std::string& clock, double elapsed) {
    long y = 0;
    unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // A clock that does not parse comes back unchanged: no "T", and the elapsed time is not
    // applied.
    if (std::sscanf(clock.c_str(), "%ld-%u-%u %u:%u:%u", &y, &mo, &d, &h, &mi, &s) != 6) return clock;
    // Works in whole milliseconds so that carries cross seconds, days and years exactly.
    // "2024-01-01 23:59:59" moved by 1.5 gives "2024-01-02T00:00:00.500".
    long long millis = (daysFromCivil(y, mo, d) * 86400LL + h * 3600 + mi * 60 + s) * 1000 + std::llround(elapsed * 1000);
    long long seconds = floorDivide(millis, 1000);
    long long milliOfSecond = millis - seconds * 1000;
    long days = static_cast<long>(floorDivide(seconds, 86400));
    long secondOfDay = static_cast<long>(seconds - days * 86400LL);
    civilFromDays(days, y, mo, d);
    char text[48];
    std::snprintf(text, sizeof text, "%04ld-%02u-%02uT%02ld:%02ld:%02ld", y, mo, d, secondOfDay / 3600,
                  secondOfDay / 60 % 60, secondOfDay % 60);
    std::string out = text;
    if (milliOfSecond) {
        std::snprintf(text, sizeof text, ".%03lld", milliOfSecond);
        out += text;
    }
    return out;
}

// The picture's pixels as the image context rounds them.
double pixelCount(double width, double height, double scale) {
    return std::ceil(width * scale) * std::ceil(height * scale);
}

} // namespace

// Answers an empty string when the picture fits; exactly kMaxPicturePixels still fits. The
// precision of 15 keeps large pixel counts written as plain digits rather than in exponent form.
std::string pictureSizeProblem(double width, double height, double scale) {
    double pixels = pixelCount(width, height, scale);
    if (pixels <= kMaxPicturePixels) return {};
    std::ostringstream problem;
    problem.precision(15);
    problem << width << " x " << height << " points at scale " << scale << " is " << pixels
            << " pixels, more than the " << kMaxPicturePixels << " a picture may have";
    return problem.str();
}

// The host is built from the member root_, because the parameter has been moved from by then.
// root_ must therefore stay declared before host_ in the class.
Session::Session(std::filesystem::path root, std::filesystem::path outFolder, std::string scenarioName)
    : root_(std::move(root)), outFolder_(std::move(outFolder)), scenarioName_(std::move(scenarioName)),
      host_(std::make_unique<simhost::Host>(root_)) {}

Session::~Session() = default;

// A missing module is only a warning and the play goes on. Loading without libraries does not look
// for it at all.
void Session::load(bool withLibraries) {
    std::vector<std::string> loaded = host_->load(withLibraries);
    if (withLibraries && std::find(loaded.begin(), loaded.end(), "Quorvel.dylib") == loaded.end())
        warn("load: the module is not installed in the device root (" + moduleLibraryPath(root_).string() +
             "); the host runs without it");
}

// elapsed_ is what moves the dump's "time" on from the boot clock, so it must grow by the same
// amount as the host's time.
void Session::advance(double seconds) {
    host_->advance(seconds);
    elapsed_ += seconds;
}

// The platform commits pending layout before anything reads or draws the
// screen; a scenario command that was not followed by an advance still
// shows laid-out frames, in a dump and in a picture alike.
void Session::layOutPendingViews() {
    if (host_->loaded()) uikit::layoutAllWindows();
}

// Moves newly posted notifications from the host into pendingPosted_ and leaves them there.
// Repeated calls therefore show them again until writeDump clears the list.
Json Session::currentDump() {
    for (auto& posted : host_->takePosted()) pendingPosted_.push_back(std::move(posted));
    layOutPendingViews();

    const simhost::BootSettings& boot = host_->boot();
    Json screen = Json::object();
    screen.set("width", boot.screenWidth);
    screen.set("height", boot.screenHeight);
    screen.set("scale", boot.screenScale);

    // Both stay at their defaults when the host is not loaded or the library yields no rows, so
    // "installed" is still written.
    InstalledCounts counts;
    AddedProperties added;
    if (host_->loaded())
        if (auto rows = installedRows(moduleLibraryPath(root_))) {
            counts = countRows(*rows);
            added = AddedProperties(*rows);
        }
    Json installed = Json::object();
    installed.set("replaced", counts.replaced);
    installed.set("added", counts.added);

    Json document = Json::object();
    document.set("time", localTimeAfter(boot.clock, elapsed_));
    document.set("screen", std::move(screen));
    objc::Ref<objc::Object> runtime = moduleRuntimeStore();
    // Without a store this is an empty object, so a path into it fails at the key and not at
    // "runtime".
    document.set("runtime", runtime ? dumpValue(runtime.get()) : Json::object());
    document.set("posted", dumpPosted(pendingPosted_));
    document.set("installed", std::move(installed));
    document.set("views", host_->loaded() ? dumpView(host_->window(), added) : Json());
    document.set("controllers", host_->loaded() ? dumpObjects(host_->controllers(), added) : Json::array());
    document.set("objects", host_->loaded() ? dumpObjects(host_->objects(), added) : Json::array());
    return document;
}

// Writes the bytes whole or throws through fail. A file is added to written_ only after its close
// has succeeded.
void Session::writeOutput(const char* command, const std::string& fileName, std::string_view bytes) {
    std::error_code error;
    // The error is ignored here because an unusable folder makes the open below fail, and that
    // reports the reason.
    std::filesystem::create_directories(outFolder_, error);
    // fileName must be a plain name: joining an absolute path would drop outFolder_ altogether.
    std::filesystem::path file = outFolder_ / fileName;
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ELOOP) fail(command, file.string() + " is a symbolic link; it is not written through");
        fail(command, "cannot write " + file.string() + ": " + std::strerror(errno));
    }
    bool written = true;
    // write may take fewer bytes than asked, so the loop goes on from done. An interrupted call is
    // retried at the same offset; a count of 0 or another error ends the loop as a failure.
    for (size_t done = 0; written && done < bytes.size();) {
        ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        written = count > 0;
        if (written) done += static_cast<size_t>(count);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) written = false;
    if (!written) fail(command, "cannot write " + file.string());
    written_.push_back(file);
}

// Always throws, and callers rely on that: the code after a failed check assumes the check passed.
void Session::fail(const char* command, const std::string& problem) const {
    throw ScenarioError(scenarioName_ + ":" + std::to_string(line_) + ": " + command + ": " + problem);
}

void Session::writeDump(const std::string& fileName) {
    std::string text = currentDump().write() + "\n";
    // Cleared only after the text is built, so the next dump lists just what was posted since this
    // one.
    pendingPosted_.clear();
    writeOutput("dump", fileName, text);
}

// Throws when the picture would be too large, so callers ask for the size before any drawing
// starts.
CGSize Session::pictureSize(const char* command) {
    // Nothing is on screen before the lock screen shows: the picture is
    // the screen's size and blank.
    const simhost::BootSettings& boot = host_->boot();
    CGSize size = host_->loaded() ? host_->window()->bounds().size : CGSize{boot.screenWidth, boot.screenHeight};
    if (auto problem = pictureSizeProblem(size.width, size.height, boot.screenScale); !problem.empty())
        fail(command, problem);
    return size;
}

void Session::snapshot(const std::string& fileName, double atSeconds) {
    layOutPendingViews();
    CGSize size = pictureSize("snapshot");
    const double scale = host_->boot().screenScale;
    objc::Ref<CGImage> picture;
    // Zero or less means no moment is passed to the renderer at all.
    std::optional<double> at = atSeconds > 0 ? std::optional<double>(atSeconds) : std::nullopt;
    if (host_->loaded()) {
        picture = render::renderLayerTree(host_->window(), scale, at);
    } else if (objc::Ref<CGContext> blank = CGContext::createImageContext(size, scale, false)) {
        picture = blank->makeImage();
    }
    std::optional<std::vector<uint8_t>> png = picture ? quartz::encodePNG(*picture) : std::nullopt;
    if (!png) fail("snapshot", "cannot draw the picture for " + fileName);
    writeOutput("snapshot", fileName, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
    // Contrast is measured on the picture just drawn. The renderer takes an offset from now, while
    // this call takes a time on the media clock, hence the sum.
    std::vector<TextContrast> texts;
    if (host_->loaded())
        texts = measureTextContrast(host_->window(), *picture, scale,
                                    at ? std::optional<double>(uikit::mediaTime() + *at) : std::nullopt);
    const simhost::BootSettings& boot = host_->boot();
    // The two unset settings default differently: not installed, but enabled on the lock screen
    // once installed.
    bool colorFlowActive = boot.colorFlowInstalled.value_or(false) && boot.colorFlowLockScreen.value_or(true);
    // Recorded after writeOutput, so a picture that could not be written is not listed. A still
    // has no end time and counts as one frame.
    pictures_.push_back({fileName, line_, lockScreenState(), atSeconds, std::nullopt, 1, std::move(texts), colorFlowActive,
                         colorFlowActive && host_->colorFlowColoursAnnounced()});
}

std::vector<double> animationMoments(double from, double to, double every) {
    std::vector<double> moments;
    // Written as a negation so that a NaN interval is refused too, along with zero and negative
    // ones.
    if (!(every > 0) || to < from) return moments;
    // Counted, not summed, so that a long stretch does not drift.
    for (int i = 0;; ++i) {
        double moment = from + i * every;
        // The tolerance keeps an end moment that rounding pushed slightly past `to`: 3 * 0.1 is
        // just above 0.3, yet 0 to 0.3 every 0.1 gives four moments. The min then brings the last
        // one back to 0.3.
        if (moment > to + every * 1e-6) break;
        moments.push_back(std::min(moment, to));
    }
    return moments;
}

std::string animationFramesProblem(double from, double to, double every) {
    // Counted without listing them, so that a huge stretch costs nothing.
    double frames = every > 0 ? std::floor((to - from) / every + 1e-6) + 1 : INFINITY;
    if (frames <= kMaxAnimationFrames) return {};
    std::ostringstream problem;
    problem << std::fixed << std::setprecision(0) << frames << " frames are more than " << kMaxAnimationFrames
            << "; take a shorter stretch or a longer `every`";
    return problem.str();
}

void Session::animation(const std::string& fileName, double from, double to, double every) {
    layOutPendingViews();
    CGSize size = pictureSize("snapshot");
    const double scale = host_->boot().screenScale;
    // Checked before the moments are listed, because the list grows with the frame count.
    if (auto problem = animationFramesProblem(from, to, every); !problem.empty()) fail("snapshot", problem);
    std::vector<double> moments = animationMoments(from, to, every);
    // Frames are the screen's pixels, as a still of it would be.
    const int width = static_cast<int>(std::ceil(size.width * scale));
    const int height = static_cast<int>(std::ceil(size.height * scale));
    WebPAnimation animation(width, height);
    // Times start at 0 whatever `from` is, and each is rounded from its own index so errors do not
    // add up: every 1/30 second gives 0, 33, 67, 100.
    auto milliseconds = [&](size_t frame) { return static_cast<int>(std::lround(frame * every * 1000)); };
    for (size_t i = 0; i < moments.size(); ++i) {
        objc::Ref<CGImage> picture;
        if (host_->loaded()) picture = render::renderLayerTree(host_->window(), scale, moments[i]);
        else if (objc::Ref<CGContext> blank = CGContext::createImageContext(size, scale, false)) picture = blank->makeImage();
        if (!picture || !animation.add(*picture, milliseconds(i)))
            fail("snapshot", "cannot draw frame " + std::to_string(i) + " of " + fileName);
    }
    // The end lies one interval after the last frame's start: five frames every 0.25 seconds end
    // at 1250 ms.
    std::optional<std::vector<uint8_t>> webp = animation.finish(milliseconds(moments.size()));
    if (!webp) fail("snapshot", "cannot encode the animated picture " + fileName);
    writeOutput("snapshot", fileName, std::string_view(reinterpret_cast<const char*>(webp->data()), webp->size()));
    // Text contrast is not measured for animations, so the list is empty and both colour flow
    // flags are false.
    pictures_.push_back({fileName, line_, lockScreenState(), from, to, static_cast<int>(moments.size()), {}, false, false});
}

std::optional<int> Session::lockScreenState() const {
    auto* store = dynamic_cast<NSDictionary*>(moduleRuntimeStore().get());
    // No store, or one that is not a dictionary, gives no state, which differs from a state of 0.
    if (!store) return std::nullopt;
    return foundation::intOf(store->get("kQVLState"));
}

namespace {

// Why a path found nothing. A key of the runtime store that the module has
// not stored yet is the common case: typed reads of it answer 0, so a user
// expecting 0 needs to know the key is absent rather than 0.
std::string missingText(const Path& path, const Json& document, const std::string& problem, bool moduleLoaded) {
    const std::vector<PathStep>& steps = path.steps();
    // Only paths that start with the key "runtime" followed by another key get the special
    // message; an index in second place does not.
    bool runtimeKey = steps.size() >= 2 && steps[0].kind == PathStep::Kind::Key && steps[0].name == "runtime" &&
                      steps[1].kind == PathStep::Kind::Key;
    const Json* runtime = document.find("runtime");
    if (runtimeKey && runtime && !runtime->find(steps[1].name))
        return "missing: " + steps[1].name + " was never stored" + (moduleLoaded ? "" : " (the module is not loaded)") +
               "; typed reads answer 0";
    return "missing (" + problem + ")";
}

} // namespace

// A missing value fails whatever the comparison is. A failure is counted and printed but does not
// throw, so later steps still run.
void Session::expect(const Path& path, Comparison op, const Json& expected) {
    Json document = currentDump();
    std::string problem;
    // actual points into document, which must outlive the message below.
    const Json* actual = path.find(document, &problem);
    if (actual && holds(*actual, op, expected)) return;
    ++failures_;
    std::cerr << scenarioName_ << ":" << line_ << ": expect failed: " << path.text() << " " << comparisonText(op) << " "
              << expected.write(false) << "; actual: " << (actual ? actual->write(false) : missingText(path, document, problem, moduleRuntimeStore() != nullptr))
              << "\n";
}

// Returns 1 if a check has failed on this session, including in an earlier play, since failures_
// is not reset here. A ScenarioError from a step passes through and skips the remaining steps.
int Session::play(const Scenario& scenario) {
    for (const Step& step : scenario.steps) {
        line_ = step.line;
        step.run(*this);
    }
    return failures_ ? 1 : 0;
}

// Unlike fail, this returns to the caller and does not change what play returns.
void Session::warn(const std::string& message) const {
    std::cerr << scenarioName_ << ":" << line_ << ": " << message << "\n";
}

} // namespace sim
