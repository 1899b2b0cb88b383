/*
 * Compares a rendered picture pixel by pixel with a stored PNG, or overwrites that PNG when the
 * environment asks for it. The checks return at the first that decides: no picture, rewriting, no
 * golden, another size, too many differing pixels. Rewriting comes before the golden is read, so a
 * first golden can be made this way.
 */
#include "GoldenImage.h"

#include "render/Snapshot.h"
#include "uikit/UIImage.h"

#include <cstdlib>
#include <filesystem>

namespace golden {

bool rewriting() {
    // The null test comes first because a std::string must not be built from a null pointer.
    // Values other than exactly "1" leave the run comparing.
    const char* flag = std::getenv("QUORVEL_REWRITE_GOLDENS");
    return flag && std::string(flag) == "1";
}

namespace {

std::filesystem::path goldenPath(const std::string& name) { return std::filesystem::path(QUORVEL_GOLDEN_DIR) / (name + ".png"); }

} // namespace

::testing::AssertionResult matches(const CGImage* picture, const std::string& name, Tolerance tolerance) {
    if (!picture) return ::testing::AssertionFailure() << "nothing was rendered for " << name;
    std::filesystem::path file = goldenPath(name);
    if (rewriting()) {
        if (!render::writePNG(const_cast<CGImage*>(picture), file)) return ::testing::AssertionFailure() << "cannot write " << file;
        return ::testing::AssertionSuccess() << "rewrote " << file;
    }
    objc::Ref<UIImage> expected = UIImage::fromFile(file);
    if (!expected) return ::testing::AssertionFailure() << "no golden picture " << file << " (run with QUORVEL_REWRITE_GOLDENS=1)";
    objc::Ref<CGImage> want = expected->uprightBitmap();
    // Called while a failure message is built, so a passing comparison leaves no file behind.
    auto keepActual = [&] {
        std::filesystem::path actual = std::filesystem::path(::testing::TempDir()) / (name + ".actual.png");
        render::writePNG(const_cast<CGImage*>(picture), actual);
        return actual;
    };
    // Must precede the loop, which walks the golden's bounds but reads both pictures.
    if (want->width() != picture->width() || want->height() != picture->height())
        return ::testing::AssertionFailure() << name << ": rendered " << picture->width() << "x" << picture->height()
                                             << ", golden " << want->width() << "x" << want->height() << "; picture at "
                                             << keepActual();
    long differing = 0;
    int worst = 0;
    for (int y = 0; y < want->height(); ++y)
        for (int x = 0; x < want->width(); ++x) {
            CGImage::Pixel a = picture->pixel(x, y), b = want->pixel(x, y);
            // The worst channel decides, not a sum: at the default 12, a pixel off by 12 in all
            // four channels passes, one off by 13 in a single channel counts.
            int d = std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue),
                              std::abs(a.alpha - b.alpha)});
            worst = std::max(worst, d);
            if (d > tolerance.channel) ++differing;
        }
    // 375 x 667 is 250125 pixels, so the default 0.01 lets 2501 differ and fails at 2502.
    double fraction = double(differing) / (double(want->width()) * want->height());
    if (fraction <= tolerance.differingFraction) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels (" << fraction * 100
                                         << " %) differ by more than " << tolerance.channel << " (worst " << worst
                                         << "); picture at " << keepActual();
}

} // namespace golden
