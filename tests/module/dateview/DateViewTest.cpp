#include "../lockscreen/LockScreenFixture.h"

#include "foundation/NSNotificationCenter.h"
#include "foundation/PropertyList.h"
#include "objc/KeyValue.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIKitMessages.h"

#include <cmath>

namespace {

using namespace objc;

const Message<void(double, bool)> setContentAlphaWithSubtitleVisible{"setContentAlpha:withSubtitleVisible:"};
const Message<double()> contentAlpha{"contentAlpha"};
const Message<bool()> isSubtitleHidden{"isSubtitleHidden"};
const Message<Ref<Object>()> legibilitySettings{"legibilitySettings"};
const Message<void(objc::id)> setLegibilitySettings{"setLegibilitySettings:"};
const Message<Ref<Object>()> primaryColor{"primaryColor"};
const Message<Ref<Object>()> secondaryColor{"secondaryColor"};
const Message<void()> setupQVL{"setupQVL"};
const Message<void()> teardown{"teardown"};
const Message<CGPoint()> offset{"offset"};
const Message<CGRect()> batteryIndicatorRect{"qvl_batteryIndicatorRect"};
const Message<Ref<Object>()> batteryView{"qvl_batteryView"};
const Message<Ref<Object>()> timeLabel{"qvl_timeLabel"};
const Message<Ref<Object>()> dateLabel{"qvl_dateLabel"};
const Message<Ref<Object>()> weatherLabel{"qvl_weatherLabel"};
const Message<CGPoint()> superOffsetFromScreenOrigin{"superOffsetFromScreenOrigin"};
const Message<Ref<NSNotificationCenter>()> defaultCenter{"defaultCenter"};
const Message<void(NSString*, objc::id, NSDictionary*)> postNameObjectUserInfo{"postNotificationName:object:userInfo:"};

class DateView : public LockScreenTest {
protected:
    Ref<UIView> dateView() const { return viewOfClass("SBFLockScreenDateView"); }
    // The module's views among the date view's subviews, by class.
    size_t countOf(const char* className) const {
        size_t n = 0;
        for (const auto& sub : dateView()->subviews()) n += sub->isa()->name() == className;
        return n;
    }
    static std::vector<double> rgb(const Ref<Object>& colour) {
        auto* c = dynamic_cast<UIColor*>(colour.get());
        if (!c) return {};
        double r = 0, g = 0, b = 0, a = 0;
        c->getRGBA(r, g, b, a);
        return {r, g, b};
    }
};

TEST_F(DateView, AlphaFollowsTheStateAndTheHideSettingsWhileTheHostTextStaysInvisible) {
    loadEnabled({});
    struct Case {
        bool today, notifications, media, hideWithMedia, hideWithDefault, hideWithNotifications;
        double alpha;
    } cases[] = {
        {true, true, true, true, true, true, 0.6},        // the today view keeps the host's alpha
        {true, false, false, false, true, false, 0.6},
        {false, false, true, true, false, false, 0},      // media hides it
        {false, true, false, false, false, true, 0},      // notifications hide it
        {false, true, true, false, false, true, 1},       // ... unless media shows as well
        {false, true, false, false, true, false, 1},
        {false, false, true, false, true, true, 1},
        {false, false, false, false, true, false, 0},     // nothing listed
        {false, false, false, true, false, true, 1},
    };
    Ref<UIView> view = dateView();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.today << c.notifications << c.media << c.hideWithMedia << c.hideWithDefault
                                        << c.hideWithNotifications);
        setRuntimeFlag("kQVLTodayViewVisible", c.today);
        setRuntimeFlag("kQVLHasNotifications", c.notifications);
        setRuntimeFlag("kQVLIsShowingMediaControls", c.media);
        set("kQVLHideDateViewWithMedia", c.hideWithMedia);
        set("kQVLDateViewHideWithDefault", c.hideWithDefault);
        set("kQVLDateViewHideWithNotifications", c.hideWithNotifications);
        send(view, setContentAlphaWithSubtitleVisible, 0.6, false);
        EXPECT_NEAR(send(view, sdk::alpha), c.alpha, 1e-6);
        EXPECT_EQ(send(view, contentAlpha), 0);
        EXPECT_TRUE(send(view, isSubtitleHidden));
    }

    // Disabled, the host's arguments pass unchanged and the view's alpha stays.
    set("kQVLEnabled", false);
    send(view, sdk::setAlpha, 0.25);
    send(view, setContentAlphaWithSubtitleVisible, 0.6, true);
    EXPECT_EQ(send(view, contentAlpha), 0.6);
    EXPECT_FALSE(send(view, isSubtitleHidden));
    EXPECT_NEAR(send(view, sdk::alpha), 0.25, 1e-6);
}

TEST_F(DateView, ListAndMediaAnnouncementsShowTheViewAgain) {
    loadEnabled({});
    Ref<UIView> view = dateView();
    auto post = [](const char* name, NSDictionary* info) {
        send(send(NSNotificationCenter::staticClass(), defaultCenter), postNameObjectUserInfo, NSString::from(name).get(),
             nullptr, info);
    };
    Ref<NSDictionary> listed = NSDictionary::with({{"kQVLHasNotifications", NSNumber::withBool(true)}});
    Ref<NSDictionary> emptied = NSDictionary::with({{"kQVLHasNotifications", NSNumber::withBool(false)}});
    struct Case {
        const char* name;
        NSDictionary* info;
        double alpha;
    } cases[] = {
        {"kQVLHasNotificationsChanged", emptied.get(), 0},
        {"kQVLHasNotificationsChanged", listed.get(), 1},
        {"kQVLMediaVisibilityChanged", nullptr, 1},
        {"kQVLStateChanged", nullptr, 0},
    };
    for (const Case& c : cases) {
        send(view, sdk::setAlpha, 0.0);
        post(c.name, c.info);
        EXPECT_EQ(send(view, sdk::alpha), c.alpha) << c.name;
    }
}

TEST_F(DateView, OffsetIsTheFrameOriginExceptInTheTodayViewAndReachesLabelsAndGauge) {
    loadEnabled({{"kQVLTimeFormat0", std::string("HH:mm")}, {"kQVLDateViewBatteryEnabled4", true}});
    Ref<UIView> view = dateView();
    for (int state : {0, 2, 4}) {
        setRuntimeValue("kQVLState", NSNumber::withInt(state));
        send(view, sdk::setFrame, CGRectMake(5, 100, 375, 118));
        CGPoint expected = state == 4 ? CGPointMake(5, 64) : CGPointMake(5, 100);
        EXPECT_EQ(send(view, offset), expected) << state;
        EXPECT_EQ(send(send(view, timeLabel), superOffsetFromScreenOrigin), expected) << state;
        EXPECT_EQ(send(send(view, batteryView), sdk::frame), send(view, batteryIndicatorRect)) << state;
    }
}

TEST_F(DateView, GaugeFramePlacesItsFractionPointAtTheSameFractionOfTheScreen) {
    loadEnabled({{"kQVLBatteryOriginX0", 1.0}, {"kQVLBatteryOriginY0", 0.0}, {"kQVLBatteryWidth0", 0.1},
              {"kQVLBatteryHeight0", 0.05}});
    Ref<UIView> view = dateView();
    send(view, sdk::setFrame, CGRectMake(0, 20, 375, 118));
    CGRect frame = send(send(view, batteryView), sdk::frame);
    // The fractions are read as floats: 0.1 is a little more than a tenth.
    EXPECT_NEAR(frame.origin.x, 337.5, 1e-5);
    EXPECT_NEAR(frame.origin.y, -20, 1e-5);
    EXPECT_NEAR(frame.size.width, 37.5, 1e-5);
    EXPECT_NEAR(frame.size.height, 33.35, 1e-5);

    // Another screen, another point of the gauge, another offset.
    set("kQVLBatteryOriginX0", 0.25);
    set("kQVLBatteryOriginY0", 0.5);
    set("kQVLBatteryWidth0", 0.2);
    set("kQVLBatteryHeight0", 0.1);
    send(view, sdk::setFrame, CGRectMake(10, 44, 375, 118));
    frame = send(send(view, batteryView), sdk::frame);
    EXPECT_NEAR(frame.size.width, 75, 1e-5);
    EXPECT_NEAR(frame.size.height, 66.7, 1e-5);
    EXPECT_NEAR(frame.origin.x, 93.75 - (18.75 + 10), 1e-5);
    EXPECT_NEAR(frame.origin.y, 333.5 - (33.35 + 44), 1e-5);
}

TEST_F(DateView, GaugeIsCreatedPlacedAndRemovedWithTheStateAndTheSettings) {
    loadEnabled({{"kQVLDateViewBatteryEnabled0", true}, {"kQVLDateViewBatteryEnabled1", false}});
    ASSERT_TRUE(send(dateView(), batteryView));
    EXPECT_EQ(dateView()->subviews()[1], send(dateView(), batteryView));

    host->notify("Messages", "Ada", "Lunch?", std::nullopt);  // state 1
    host->advance(0);
    EXPECT_FALSE(send(dateView(), batteryView));
    EXPECT_EQ(countOf("HVBatteryIndicator"), 0u);

    host->clearNotifications();  // state 0
    host->advance(0);
    EXPECT_EQ(countOf("HVBatteryIndicator"), 1u);
    EXPECT_EQ(dateView()->subviews()[1], send(dateView(), batteryView));

    set("kQVLDateViewBatteryEnabled0", false);
    EXPECT_EQ(countOf("HVBatteryIndicator"), 0u);
}

TEST_F(DateView, RebuildsNeverDuplicateTheLabelsOrTheGauge) {
    loadEnabled({{"kQVLTimeFormat4", std::string("HH:mm")}, {"kQVLDateFormat0", std::string("EEEE")},
              {"kQVLWeatherFormat2", std::string("'kCurrentTemperatureForLocale'")},
              {"kQVLDateViewBatteryEnabled0", true}});
    auto expectOneOfEach = [&](const char* when) {
        EXPECT_EQ(countOf("HVBatteryIndicator"), 1u) << when;
        EXPECT_EQ(countOf("HVFormatLabel"), 3u) << when;
        EXPECT_TRUE(send(dateView(), timeLabel) && send(dateView(), dateLabel) && send(dateView(), weatherLabel)) << when;
    };
    expectOneOfEach("after load");
    Ref<Object> firstGauge = send(dateView(), batteryView);

    send(dateView(), setupQVL);
    expectOneOfEach("after a second set-up");
    EXPECT_NE(send(dateView(), batteryView), firstGauge);
    EXPECT_FALSE(send(firstGauge, sdk::superview));
    EXPECT_FALSE(object_getIvarObject(firstGauge.get(), "_fillView"));

    Ref<UIView> view = dateView();
    Ref<UIView> parent = send(view, sdk::superview);
    send(view, sdk::removeFromSuperview);
    send(parent, sdk::addSubview, view.get());
    expectOneOfEach("after moving to its superview again");

    host->unlock();
    host->advance(1);
    host->lock();
    host->advance(1);
    expectOneOfEach("after unlock and lock");
}

TEST_F(DateView, LabelsExistWhenAnyStateHasAFormat) {
    const std::string none;
    loadEnabled({{"kQVLTimeFormat0", none}, {"kQVLTimeFormat1", none}, {"kQVLTimeFormat2", none},
              {"kQVLTimeFormat3", none}, {"kQVLTimeFormat4", std::string("HH:mm")},
              {"kQVLDateFormat0", none}, {"kQVLDateFormat1", none}, {"kQVLDateFormat2", none},
              {"kQVLDateFormat3", none}, {"kQVLDateFormat4", none},
              {"kQVLWeatherFormat0", std::string("'-temp'")}, {"kQVLWeatherFormat1", none}, {"kQVLWeatherFormat2", none},
              {"kQVLWeatherFormat3", none}, {"kQVLWeatherFormat4", none}});
    EXPECT_TRUE(send(dateView(), timeLabel));
    EXPECT_FALSE(send(dateView(), dateLabel));
    EXPECT_TRUE(send(dateView(), weatherLabel));
    EXPECT_EQ(countOf("HVFormatLabel"), 2u);
    // Which labels exist is decided at set-up only.
    set("kQVLDateFormat2", std::string("EEEE"));
    EXPECT_FALSE(send(dateView(), dateLabel));
    send(dateView(), setupQVL);
    EXPECT_TRUE(send(dateView(), dateLabel));
}

TEST_F(DateView, LegibilityColoursAreTheSettingWhileSetUpAndWhiteAfterTeardown) {
    loadEnabled({{"kQVLPrimaryLegibilityColor", std::string("#FF8000")}});
    Ref<UIView> view = dateView();
    auto colours = [&] {
        Ref<Object> settings = send(view, legibilitySettings);
        return std::vector<std::vector<double>>{rgb(send(settings, primaryColor)), rgb(send(settings, secondaryColor))};
    };
    std::vector<double> orange{1, 128 / 255.0, 0}, white{1, 1, 1};
    EXPECT_EQ(colours(), (std::vector<std::vector<double>>{orange, orange}));
    send(view, teardown);
    EXPECT_EQ(colours(), (std::vector<std::vector<double>>{white, white}));
    send(view, setupQVL);
    send(view, setLegibilitySettings, send(view, legibilitySettings).get());
    EXPECT_EQ(colours(), (std::vector<std::vector<double>>{orange, orange}));

    // No colour in the settings at all: the host's text is white, not left without a colour.
    ASSERT_TRUE(foundation::updateDictionaryFile(sim::root::kDefaultsPath, foundation::PropertyListFormat::Xml,
                                                 [](NSMutableDictionary& d) { d.remove("kQVLPrimaryLegibilityColor"); }));
    host->unsetSetting("kQVLPrimaryLegibilityColor");
    host->advance(0);
    send(view, setLegibilitySettings, send(view, legibilitySettings).get());
    EXPECT_EQ(colours(), (std::vector<std::vector<double>>{white, white}));
}

TEST_F(DateView, DeviceNotificationsReachTheGaugeOnTheMainThreadWhateverThreadPostsThem) {
    loadEnabled({{"kQVLDateViewBatteryEnabled0", true}, {"kQVLBatteryFillColorLow", std::string("#FFCC00")}});
    Ref<Object> gauge = send(dateView(), batteryView);
    ASSERT_TRUE(gauge);
    host->setBattery(0.3, simhost::BatteryState::Charging);
    host->setLowPowerMode(true);  // posted from a thread of its own
    host->advance(0.5);
    Ref<UIView> label = dynamic_ref_cast<UIView>(object_getIvarObject(gauge.get(), "_valueLabel"));
    EXPECT_EQ(send(label, sdk::text)->utf8(), "30%");
    EXPECT_FALSE(send(dynamic_ref_cast<UIView>(object_getIvarObject(gauge.get(), "_boltView")), sdk::isHidden));
    Ref<UIView> fill = dynamic_ref_cast<UIView>(object_getIvarObject(gauge.get(), "_fillView"));
    Ref<UIColor> fillColour = send(fill, sdk::backgroundColor);
    ASSERT_TRUE(fillColour);
    EXPECT_EQ(std::lround(fillColour->green() * 255), 0xCC);
}

TEST_F(DateView, DisabledTheViewIsTheHostsAlone) {
    loadWith({{"kQVLEnabled", false}});
    EXPECT_EQ(countOf("HVBatteryIndicator"), 0u);
    EXPECT_EQ(countOf("HVFormatLabel"), 0u);
    send(dateView(), sdk::setFrame, CGRectMake(5, 100, 375, 118));
    EXPECT_EQ(send(dateView(), offset), CGPointZero);
}

} // namespace
