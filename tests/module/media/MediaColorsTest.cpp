#include "MediaFixture.h"

#include "simhost/media/MediaControlsViews.h"
#include "simhost/media/TransportControls.h"
#include "simhost/peers/Peers.h"

#include "foundation/NSArray.h"
#include "foundation/PropertyList.h"
#include "quartz/CGContext.h"
#include "uikit/NSAttributedString.h"
#include "uikit/UIImage.h"

namespace {

using namespace objc;
namespace mm = media::msg;

const auto kRed = UIColor::rgb(1, 0, 0, 1);
const auto kGreen = UIColor::rgb(0, 1, 0, 0.5);

std::string describe(const UIColor* color) {
    if (!color) return "nil";
    return std::to_string(color->red()) + " " + std::to_string(color->green()) + " " + std::to_string(color->blue()) +
           " " + std::to_string(color->alpha());
}

// Every colour the module may give the media pieces, as the pieces hold them.
struct PieceColours {
    std::vector<Ref<UIColor>> colours;

    static PieceColours of(MPUTransportButton* button, MPUMediaControlsVolumeView* volume, MPUNowPlayingTitlesView* titles,
                           MPUChronologicalProgressView* progress) {
        PieceColours out;
        out.colours.push_back(send(button, mm::regularColor));
        Ref<UISlider> volumeSlider = send(volume, mm::slider);
        out.colours.push_back(volumeSlider->thumbTintColor());
        out.colours.push_back(volumeSlider->minimumTrackTintColor());
        out.colours.push_back(volumeSlider->maximumTrackTintColor());
        for (const Ref<NSDictionary>& attributes : {send(titles, mm::titleTextAttributes), send(titles, mm::detailTextAttributes)})
            out.colours.push_back(attributes ? Ref<UIColor>(attributes->getAs<UIColor>(NSForegroundColorAttributeName.c_str())) : nullptr);
        const auto& subviews = progress->subviews();
        auto* scrubber = dynamic_cast<UISlider*>(subviews[0].get());
        out.colours.push_back(scrubber->thumbTintColor());
        out.colours.push_back(scrubber->minimumTrackTintColor());
        out.colours.push_back(scrubber->maximumTrackTintColor());
        out.colours.push_back(send(object_getIvarObject(scrubber, "_magnifiedThumbView"), sdk::backgroundColor));
        for (size_t i : {1, 2}) out.colours.push_back(send(subviews[i], sdk::textColor));
        return out;
    }
    bool operator==(const PieceColours& other) const {
        if (colours.size() != other.colours.size()) return false;
        for (size_t i = 0; i < colours.size(); ++i)
            if (!uikit::colorsEqual(colours[i].get(), other.colours[i].get())) return false;
        return true;
    }
};
std::ostream& operator<<(std::ostream& out, const PieceColours& c) {
    for (auto& colour : c.colours) out << "[" << describe(colour.get()) << "] ";
    return out;
}

// The module's colours: primary on the buttons, thumbs, filled tracks,
// magnified thumb and title; secondary on the rest.
PieceColours moduleColours() {
    return {{kRed, kRed, kRed, kGreen, kRed, kGreen, kRed, kRed, kGreen, kRed, kGreen, kGreen}};
}

class MediaColors : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        load();
        set({{"kQVLMediaControlsPrimaryColor", std::string("#FF0000")},
             {"kQVLMediaControlsSecondaryColor", std::string("#00FF00:0.5")}});
    }
    void switchTo(bool enabled, bool colorFlow) {
        set("kQVLEnabled", enabled);
        simhost::peers::installColorFlow(root.path(), colorFlow, colorFlow ? std::optional<bool>(true) : std::nullopt);
    }
};

TEST_F(MediaColors, ThePiecesTakeTheConfiguredColoursOnlyWhileEnabledAndWithoutColorFlow) {
    const struct {
        bool enabled, colorFlow;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}, {true, false}};
    for (const auto& c : cases) {
        switchTo(c.enabled, c.colorFlow);
        Ref<MPUTransportButton> button = UIView::create<MPUTransportButton>();
        Ref<MPUMediaControlsVolumeView> volume = UIView::create<MPUMediaControlsVolumeView>();
        Ref<MPUNowPlayingTitlesView> titles = UIView::create<MPUNowPlayingTitlesView>();
        Ref<MPUChronologicalProgressView> progress = UIView::create<MPUChronologicalProgressView>();
        PieceColours before = PieceColours::of(button.get(), volume.get(), titles.get(), progress.get());
        Ref<UIColor> hostColour = UIColor::rgb(0, 0, 1, 1);
        send(button, mm::setRegularColor, hostColour.get());
        Ref<UIView> holder = UIView::create();
        for (UIView* piece : {static_cast<UIView*>(volume.get()), static_cast<UIView*>(titles.get()), static_cast<UIView*>(progress.get())})
            send(holder, sdk::addSubview, piece);

        PieceColours after = PieceColours::of(button.get(), volume.get(), titles.get(), progress.get());
        if (c.enabled && !c.colorFlow) {
            EXPECT_EQ(after, moduleColours()) << "enabled, no ColorFlow";
        } else {
            // The host's own: the colour it gave the button, nothing changed on attaching.
            before.colours[0] = hostColour;
            EXPECT_EQ(after, before) << "enabled " << c.enabled << ", ColorFlow " << c.colorFlow;
        }
    }
}

// The host would refuse a dictionary built around a missing colour, and a
// progress view may come without its pieces: neither stops the colouring.
TEST_F(MediaColors, AMissingColourOrPieceIsSkippedAndTheRestColoured) {
    switchTo(true, false);
    // No colour anywhere: neither the user's nor the defaults file's.
    ASSERT_TRUE(foundation::updateDictionaryFile(sim::root::kDefaultsPath, foundation::PropertyListFormat::Xml,
                                                 [](NSMutableDictionary& d) { d.remove("kQVLMediaControlsPrimaryColor"); }));
    host->unsetSetting("kQVLMediaControlsPrimaryColor");
    host->advance(0);
    Ref<MPUNowPlayingTitlesView> titles = UIView::create<MPUNowPlayingTitlesView>();
    Ref<MPUChronologicalProgressView> progress = UIView::create<MPUChronologicalProgressView>();
    Ref<UIView> label = progress->subviews()[1];
    send(progress->subviews()[0], sdk::removeFromSuperview);  // no scrubber: the first label moves up
    Ref<UIView> holder = UIView::create();
    send(holder, sdk::addSubview, static_cast<UIView*>(titles.get()));
    send(holder, sdk::addSubview, static_cast<UIView*>(progress.get()));

    Ref<NSDictionary> title = send(titles, mm::titleTextAttributes);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getAs<UIColor>(NSForegroundColorAttributeName.c_str()), nullptr);
    Ref<NSDictionary> detail = send(titles, mm::detailTextAttributes);
    EXPECT_TRUE(uikit::colorsEqual(detail->getAs<UIColor>(NSForegroundColorAttributeName.c_str()), kGreen.get()));
    // The label now first is not the scrubber; the one after it is still coloured.
    EXPECT_TRUE(uikit::colorsEqual(send(progress->subviews()[1], sdk::textColor).get(), kGreen.get()));
    EXPECT_FALSE(uikit::colorsEqual(send(label, sdk::textColor).get(), kGreen.get()));
}

TEST_F(MediaColors, AThumbWithAnImageIsTintedAndOnlyLockScreenStylesAreColoured) {
    switchTo(true, false);
    // A white square thumb.
    Ref<CGContext> context = CGContext::createImageContext({8, 8}, 2, false);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, {{0, 0}, {8, 8}});
    Ref<UIImage> white = UIImage::withCGImage(context->makeImage().get(), 2);

    Ref<MPUMediaControlsVolumeView> volume = UIView::create<MPUMediaControlsVolumeView>();
    Ref<UISlider> slider = send(volume, mm::slider);
    slider->setThumbImage(white.get(), UIControlStateNormal);
    Ref<UIView> holder = UIView::create();
    send(holder, sdk::addSubview, volume.get());
    Ref<UIImage> thumb = slider->currentThumbImage();
    ASSERT_NE(thumb, nullptr);
    EXPECT_NE(thumb, white);
    EXPECT_EQ(slider->thumbTintColor(), nullptr);
    const auto& pixels = thumb->cgImage()->pixels();
    ASSERT_GE(pixels.size(), 4u);
    EXPECT_EQ(pixels[CGImage::kRed], 255);
    EXPECT_EQ(pixels[CGImage::kAlpha], 255);
    EXPECT_EQ(pixels[CGImage::kRed == 2 ? 1 : 2], 0);  // green

    // A piece of another style is left as the host made it.
    Ref<MPUMediaControlsVolumeView> other = UIView::create<MPUMediaControlsVolumeView>();
    object_setIvar<long>(other.get(), "_style", 1);
    Ref<UIColor> hostMinimum = send(other, mm::slider)->minimumTrackTintColor();
    send(holder, sdk::addSubview, other.get());
    EXPECT_TRUE(uikit::colorsEqual(send(other, mm::slider)->minimumTrackTintColor().get(), hostMinimum.get()));
}

} // namespace
