#include "MediaFixture.h"

#include "simhost/media/MediaControlsViews.h"
#include "simhost/media/NowPlayingObjects.h"
#include "simhost/media/TransportControls.h"

#include "foundation/NSArray.h"
#include "foundation/NSData.h"

namespace {

using namespace objc;
namespace mm = media::msg;

const Message<bool()> qvl_isLSStyle{"qvl_isLSStyle"};

struct Look {
    double alpha;
    std::string image;  // the image's name, "" for none
    bool operator==(const Look&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Look& look) { return out << look.alpha << " \"" << look.image << "\""; }

Look lookOf(MPUTransportButton* button) {
    Ref<UIImage> image = send(button, mm::transportButtonImage);
    return {send(button, sdk::alpha), image ? image->name() : ""};
}

Ref<Object> control(long type, long group = 2) {
    return send(send(MPUTransportControl::staticClass(), objc::msg::alloc), mm::initWithTypeGroup, type, group);
}

Ref<NSArray> controlsOf(std::initializer_list<long> types) {
    std::vector<Ref<Object>> controls;
    for (long type : types) controls.push_back(control(type));
    return NSArray::with(std::move(controls));
}

std::vector<long> typesOf(MPUTransportControlsView* row) {
    std::vector<long> types;
    for (auto& item : send(row, mm::availableTransportControls)->items()) types.push_back(send(item, mm::type));
    return types;
}

// Entries of the now-playing information; null leaves the entry out.
Ref<NSDictionary> modes(Ref<Object> repeat, Ref<Object> shuffle) {
    NSDictionary::Entries entries{{media::kInfoTitle, NSString::from("Tide")}};
    if (repeat) entries.emplace(media::kInfoRepeatMode, repeat);
    if (shuffle) entries.emplace(media::kInfoShuffleMode, shuffle);
    return NSDictionary::with(std::move(entries));
}
Ref<Object> number(int value) { return NSNumber::withInt(value); }
Ref<Object> text(const char* value) { return NSString::from(value); }

class TransportControls : public MediaTest {
protected:
    void loadAndPlay() {
        load();
        host->play("Evening Light", "The Harbour Lines", std::nullopt);
        host->advance(1);
        ASSERT_NE(row(), nullptr);
    }
    MPUTransportControlsView* row() { return dynamic_cast<MPUTransportControlsView*>(piece("_transportControls")); }
    MPUTransportButton* button(long type) { return row()->buttonForType(type); }
    // The controls show an item with this information; each button is
    // configured again for it.
    void show(NSDictionary* info) {
        Ref<Object> metadata = info ? Ref<Object>(MPUNowPlayingMetadata::withInfo(info)) : nullptr;
        send(mediaControls(), mm::setNowPlayingMetadata, metadata.get());
    }
    // Taps land on the module alone: the host does not act on them.
    void tapWithoutTheHost(long type) {
        MPUTransportControlsView::setTapAction(nullptr);
        send(row(), mm::transportControlTapped, button(type));
    }
};

TEST_F(TransportControls, AThreeControlRowBecomesFiveWithShuffleFirstAndRepeatLast) {
    loadAndPlay();
    EXPECT_EQ(typesOf(row()), (std::vector<long>{10, 1, 2, 3, 9}));
    std::vector<long> groups;
    for (auto& item : send(row(), mm::availableTransportControls)->items()) groups.push_back(send(item, mm::group));
    EXPECT_EQ(groups, (std::vector<long>{1, 2, 2, 2, 3}));

    send(row(), mm::setAvailableTransportControls, controlsOf({3, 1, 2}).get());
    EXPECT_EQ(typesOf(row()), (std::vector<long>{10, 3, 1, 2, 9}));
    // The images come from the Music application's bundle, at the screen's scale.
    Ref<UIImage> shuffleImage = send(button(10), mm::transportButtonImage);
    ASSERT_NE(shuffleImage, nullptr);
    EXPECT_EQ(shuffleImage->name(), "NowPlaying-Shuffle");
    EXPECT_EQ(shuffleImage->scale(), 2);

    // The buttons have a switch of their own: the master switch leaves them be.
    host->setSetting("kQVLEnabled", false);
    host->advance(0);
    send(row(), mm::setAvailableTransportControls, controlsOf({1, 2, 3}).get());
    EXPECT_EQ(typesOf(row()), (std::vector<long>{10, 1, 2, 3, 9}));
}

TEST_F(TransportControls, ConfigurationShowsTheItemsModesAndReadsOddValuesSafely) {
    loadAndPlay();
    const struct {
        const char* what;
        Ref<NSDictionary> info;
        Look repeat, shuffle;
    } cases[] = {
        {"no item", nullptr, {1, "NowPlaying-Repeat"}, {0.5, "NowPlaying-Shuffle"}},
        {"no mode entries", modes(nullptr, nullptr), {1, "NowPlaying-Repeat"}, {0.5, "NowPlaying-Shuffle"}},
        {"0 0", modes(number(0), number(0)), {1, "NowPlaying-Repeat"}, {0.5, "NowPlaying-Shuffle"}},
        {"1 1", modes(number(1), number(1)), {1, "NowPlaying-Repeat"}, {1, "NowPlaying-Shuffle"}},
        {"2 2", modes(number(2), number(2)), {0.5, "NowPlaying-Repeat"}, {1, "NowPlaying-Shuffle"}},
        {"3 0", modes(number(3), number(0)), {1, "NowPlaying-Repeat-One"}, {0.5, "NowPlaying-Shuffle"}},
        {"7 -1", modes(number(7), number(-1)), {1, "NowPlaying-Repeat"}, {1, "NowPlaying-Shuffle"}},
        // Strings read as the platform converts them: their leading integer.
        {"\"3\" \"1\"", modes(text("3"), text("1")), {1, "NowPlaying-Repeat-One"}, {1, "NowPlaying-Shuffle"}},
        {"\"loop\" data", modes(text("loop"), NSData::with(std::vector<uint8_t>{1})), {1, "NowPlaying-Repeat"},
         {0.5, "NowPlaying-Shuffle"}},
    };
    for (const auto& c : cases) {
        show(c.info.get());
        EXPECT_EQ(lookOf(button(9)), c.repeat) << c.what;
        EXPECT_EQ(lookOf(button(10)), c.shuffle) << c.what;
    }
}

TEST_F(TransportControls, ATapShowsAtOnceTheLookOfTheModeThatFollows) {
    loadAndPlay();
    const struct {
        int repeat;
        Look look;
    } repeats[] = {{0, {1, "NowPlaying-Repeat"}},
                   {1, {0.5, "NowPlaying-Repeat"}},
                   {2, {1, "NowPlaying-Repeat-One"}},
                   {3, {1, "NowPlaying-Repeat"}},
                   {5, {1, "NowPlaying-Repeat"}}};
    for (const auto& c : repeats) {
        show(modes(number(c.repeat), number(0)).get());
        tapWithoutTheHost(9);
        EXPECT_EQ(lookOf(button(9)), c.look) << "repeat " << c.repeat;
    }
    const struct {
        int shuffle;
        double alpha;
    } shuffles[] = {{0, 1}, {1, 0.5}, {2, 1}};
    for (const auto& c : shuffles) {
        show(modes(number(0), number(c.shuffle)).get());
        send(button(10), mm::setTransportButtonImage, static_cast<UIImage*>(nullptr));
        tapWithoutTheHost(10);
        EXPECT_EQ(lookOf(button(10)), (Look{c.alpha, ""})) << "shuffle " << c.shuffle;  // the image is left as it was
    }
}

TEST_F(TransportControls, SwitchedOffTheRowAndTheLooksAreTheHostsOwn) {
    loadAndPlay();
    host->setSetting("kQVLShuffleRepeat", false);
    host->advance(0);
    send(row(), mm::setAvailableTransportControls, controlsOf({1, 2, 3}).get());
    EXPECT_EQ(typesOf(row()), (std::vector<long>{1, 2, 3}));

    Ref<MPUTransportButton> repeat = UIView::create<MPUTransportButton>();
    send(repeat, sdk::setTag, 9L);
    show(modes(number(2), number(0)).get());
    send(row(), mm::configureTransportButtonForTransportControl, repeat.get(), static_cast<MPUTransportControl*>(control(9).get()));
    EXPECT_EQ(lookOf(repeat.get()), (Look{1, ""}));
    MPUTransportControlsView::setTapAction(nullptr);
    show(modes(number(1), number(0)).get());
    send(row(), mm::transportControlTapped, repeat.get());
    EXPECT_EQ(lookOf(repeat.get()), (Look{1, ""}));
}

TEST_F(TransportControls, OnlyARowWhoseNextResponderIsExactlyTheLockScreensControlsIsChanged) {
    loadAndPlay();
    EXPECT_TRUE(send(row(), qvl_isLSStyle));

    Class* subclass = Class::define("TestLockScreenMediaControlsSubclass", MPULockScreenMediaControlsView::staticClass());
    Ref<UIView> lookalike = static_ref_cast<UIView>(allocInit(subclass));
    Ref<UIView> plain = UIView::create();
    const struct {
        const char* what;
        UIView* parent;
    } cases[] = {{"no superview", nullptr}, {"a plain view", plain.get()}, {"a subclass of the controls", lookalike.get()}};
    MPUTransportControlsView::setTapAction(nullptr);
    for (const auto& c : cases) {
        Ref<MPUTransportControlsView> other = UIView::create<MPUTransportControlsView>();
        if (c.parent) send(c.parent, sdk::addSubview, other.get());
        EXPECT_FALSE(send(other, qvl_isLSStyle)) << c.what;
        send(other, mm::setAvailableTransportControls, controlsOf({1, 2, 3}).get());
        EXPECT_EQ(typesOf(other.get()), (std::vector<long>{1, 2, 3})) << c.what;

        Ref<MPUTransportButton> repeat = UIView::create<MPUTransportButton>();
        send(repeat, sdk::setTag, 9L);
        send(other, mm::configureTransportButtonForTransportControl, repeat.get(),
             static_cast<MPUTransportControl*>(control(9).get()));
        send(other, mm::transportControlTapped, repeat.get());
        EXPECT_EQ(lookOf(repeat.get()), (Look{1, ""})) << c.what;
    }
}

TEST_F(TransportControls, WithoutTheMusicBundleTheButtonsGetNoImageButStillTheirOpacity) {
    loadAndPlay();
    std::filesystem::path music = sim::root::underRoot(root.path(), "/Applications/Music.app");
    std::filesystem::rename(music, music.string() + ".moved");
    send(row(), mm::setAvailableTransportControls, controlsOf({1, 2, 3}).get());
    show(modes(number(2), number(0)).get());
    EXPECT_EQ(lookOf(button(9)), (Look{0.5, ""}));
    EXPECT_EQ(lookOf(button(10)), (Look{0.5, ""}));
}

} // namespace
