/*
 * Follows labels through their refreshes: where the frame lands, how often the text is renewed,
 * and how changed settings, states and weather reach the label. Tests move the clock with
 * host->advance and use lastUpdate as evidence that a refresh did or did not happen. Where a
 * moment matters, forceUpdate asks for the refresh directly, while update is held to its limits.
 * Labels made in a loop are torn down before the next case, so that an old one does not react to
 * the next settings.
 */
#include "LabelFixture.h"

#include "foundation/NSTimer.h"

namespace labeltest {
namespace {

// A weather label that shows nothing measures exactly its icon size, which
// gives it any size a case needs.
class Placement : public LabelTest {
protected:
    // The settings are written before the label is made, and the icon size is set before the
    // offset. The frame is read straight afterwards with no forceUpdate, so these two messages
    // alone must have brought it up to date.
    CGRect placed(CGSize size, double ax, double ay, CGPoint offset) {
        set({{"kQVLWeatherLabelEnabled0", false}, {"kQVLWeatherViewAlignmentX0", ax}, {"kQVLWeatherViewAlignmentY0", ay}});
        Ref<UILabel> label = makeLabel(Weather, 0);
        send(label, setAttatchmentSize, size);
        send(label, updateOffset, offset);
        CGRect frame = send(label, sdk::frame);
        send(label, teardown);
        return frame;
    }
};

// Each origin is alignment * (screen - size) - offset. In the first case x is 0.5 * (375 - 100) -
// 0 = 137.5 and y is 0.25 * (667 - 40) - 20 = 136.75. The offset is subtracted, so a negative one
// moves the label right, as in 0.25 * 295 + 5 = 78.75.
TEST_F(Placement, TheAlignmentPointSitsOnTheSameFractionOfTheScreen) {
    loadWith({});  // 375 x 667
    struct Case {
        CGSize size;
        double ax, ay;
        CGPoint offset;
        CGRect expected;
    };
    const Case cases[] = {
        {{100, 40}, 0.5, 0.25, {0, 20}, {{137.5, 136.75}, {100, 40}}},
        {{50, 20}, 0, 0, {10, 30}, {{-10, -30}, {50, 20}}},
        {{60, 30}, 1, 1, {0, 0}, {{315, 637}, {60, 30}}},
        {{80, 10}, 0.25, 0.75, {-5, 100}, {{78.75, 392.75}, {80, 10}}},
    };
    for (const Case& c : cases) {
        CGRect frame = placed(c.size, c.ax, c.ay, c.offset);
        EXPECT_NEAR(frame.origin.x, c.expected.origin.x, 1e-4) << c.ax << "," << c.ay;
        EXPECT_NEAR(frame.origin.y, c.expected.origin.y, 1e-4) << c.ax << "," << c.ay;
        EXPECT_EQ(frame.size, c.expected.size);
    }
}

// The same rule on 414 x 736: 0.5 * 314 = 157 across, and 0.25 * 696 - 20 = 154 down.
TEST_F(Placement, OnAnotherScreen) {
    host->boot().screenWidth = 414;
    host->boot().screenHeight = 736;
    loadWith({});
    CGRect frame = placed({100, 40}, 0.5, 0.25, {0, 20});
    EXPECT_NEAR(frame.origin.x, 157, 1e-4);
    EXPECT_NEAR(frame.origin.y, 154, 1e-4);
}

TEST_F(LabelTest, ExtraLineMarksAddALineToTheHeight) {
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")}, {"kQVLTimeFormat1", std::string("h:mm*h:mm")},
              {"kQVLTimeFontSize0", 40.0}, {"kQVLTimeFontSize1", 40.0}});
    // The states pick different formats at the same 40 points, so the extra height comes from the
    // mark alone. Both lines of the second label read the same, which is why the widths must
    // agree.
    Ref<UILabel> oneLine = makeLabel(Time, 0);
    Ref<UILabel> twoLines = makeLabel(Time, 1);
    host->advance(1);
    double lineHeight = send(send(twoLines, sdk::font), sdk::lineHeight);
    CGSize one = send(oneLine, sdk::frame).size, two = send(twoLines, sdk::frame).size;
    // Two measured lines plus one more for the mark.
    EXPECT_NEAR(two.height, 2 * one.height + lineHeight, 1.5);
    EXPECT_EQ(two.width, one.width);
}

// The limit is inclusive: 0.5 seconds after a refresh update does nothing, and at exactly 1 second
// it refreshes. The 3 seconds with the screen off leave lastUpdate at first + 1, and the
// announcement then moves it to first + 4. The steps of 0.5 and 0.25 are exact in binary, which
// suits the exact comparisons.
TEST_F(LabelTest, UpdateRefreshesAtMostOnceASecondAndNeverWhileTheScreenIsOff) {
    loadWith({{"kQVLDateFormat0", std::string("EEEE")}});
    Ref<UILabel> label = makeLabel(Date, 0);
    host->advance(1);
    send(label, forceUpdate);
    auto refreshedAt = [&] { return send(label, lastUpdate); };
    double first = refreshedAt();

    host->advance(0.5);
    send(label, update);
    EXPECT_EQ(refreshedAt(), first);  // within the second
    host->advance(0.5);
    send(label, update);
    EXPECT_EQ(refreshedAt(), first + 1);  // a second later

    setRuntimeFlag("kQVLScreenOff", true);
    host->advance(3);
    send(label, update);
    EXPECT_EQ(refreshedAt(), first + 1);
    // The screen comes back on: its announcement refreshes the label.
    setRuntimeFlag("kQVLScreenOff", false);
    postLocal("kQVLScreenOffChanged");
    EXPECT_EQ(refreshedAt(), first + 4);

    // A label with nothing shown refreshes within the second too.
    set({{"kQVLDateFormat0", std::string("")}});
    send(label, forceUpdate);
    EXPECT_FALSE(hasText(label.get()));
    host->advance(0.25);
    send(label, update);
    EXPECT_EQ(refreshedAt(), first + 4.25);
}

TEST_F(LabelTest, NothingRefreshesWhileTheLockScreenIsHidden) {
    loadWith({{"kQVLDateFormat0", std::string("EEEE")}});
    Ref<UILabel> label = makeLabel(Date, 0);
    objc::Class* manager = objc_getClass("SBLockScreenManager");
    Message<bool()> isLockScreenVisible{"isLockScreenVisible"};
    // The host answers through its own method; a replacement shows it hidden.
    objc::Message<Ref<Object>()> sharedInstance{"sharedInstance"};
    // Shows that the lock screen counted as visible before the replacement; otherwise the test
    // could pass for another reason.
    ASSERT_TRUE(send(send(manager, sharedInstance), isLockScreenVisible));
    // The unary plus turns the lambda into a plain function pointer, which the cast to IMP needs.
    manager->replaceMethod(isLockScreenVisible.sel(), reinterpret_cast<IMP>(+[](id, SEL) { return false; }),
                           isLockScreenVisible.signature());
    host->advance(5);
    EXPECT_FALSE(hasText(label.get()));
    // Still 0 although the lock screen was visible when the label was made, so making a label does
    // not itself count as a refresh.
    EXPECT_EQ(send(label, lastUpdate), 0);
}

// For Time the format decides: with minutes 60 seconds, even when seconds are shown too, with
// seconds alone 1, and for a weekday 3600. The quoted 'MM' d also gets 60 although it shows no
// minutes. Date stays at 3600 even for ss. Weather takes its interval from the setting, with 3600
// in place of 0 or a negative number.
TEST_F(LabelTest, TimerIntervalsFollowTheFormatWhenTheTimerStarts) {
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")},   {"kQVLTimeFormat1", std::string("H:mm:ss")},
              {"kQVLTimeFormat2", std::string("ss")},     {"kQVLTimeFormat3", std::string("EEEE")},
              {"kQVLTimeFormat4", std::string("'MM' d")}, {"kQVLDateFormat0", std::string("ss")}});
    struct Case {
        unsigned long type;
        int state;
        int weatherInterval;
        double expected;
    };
    const Case cases[] = {
        {Time, 0, 0, 60},   {Time, 1, 0, 60},  {Time, 2, 0, 1},        {Time, 3, 0, 3600},     {Time, 4, 0, 60},
        {Date, 0, 0, 3600}, {Weather, 0, 1800, 1800}, {Weather, 0, 0, 3600}, {Weather, 0, -5, 3600},
    };
    for (const Case& c : cases) {
        set({{"kQVLWeatherUpdateInterval", double(c.weatherInterval)}});
        // A new label for each case, made after the setting is written, because the interval is
        // chosen when the timer starts.
        Ref<UILabel> label = makeLabel(c.type, c.state);
        host->advance(0);  // created on a whole minute: the timer starts at once
        Ref<NSTimer> timer = dynamic_ref_cast<NSTimer>(timerOf(label.get()));
        ASSERT_TRUE(timer);
        EXPECT_EQ(timer->timeInterval(), c.expected) << c.type << " " << c.state << " " << c.weatherInterval;
        EXPECT_TRUE(timer->repeats());
        send(label, teardown);
    }
}

TEST_F(LabelTest, AMinuteLabelRefreshesEveryMinute) {
    host->boot().clock = "2026-12-18 09:41:30";
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")}});
    Ref<UILabel> label = makeLabel(Time, 0);
    host->advance(29.9);
    EXPECT_EQ(textOf(label.get()), "9:41");
    double early = send(label, lastUpdate);
    host->advance(0.1);  // 9:42:00, the timer's first run
    EXPECT_EQ(textOf(label.get()), "9:42");
    EXPECT_GT(send(label, lastUpdate), early);
    host->advance(60);
    EXPECT_EQ(textOf(label.get()), "9:43");
}

TEST_F(LabelTest, AStateChangeReReadsTheSettingsAndSpringsToTheNewFrame) {
    loadWith({{"kQVLTimeFormat1", std::string("'one'")}, {"kQVLTimeFormat3", std::string("'three'")},
              {"kQVLTimeViewAlignmentY1", 0.1}, {"kQVLTimeViewAlignmentY3", 0.6}, {"kQVLAnimationDuration", 0.8},
              {"kQVLAnimationDamping", 0.5}, {"kQVLAnimationVelocity", 0.2}, {"kQVLAnimationDelay", 0.0}});
    setRuntimeFlag("kQVLHasNotifications", true);
    setRuntimeState(1);
    Ref<UILabel> label = makeLabel(Time, 1);
    host->advance(5);
    EXPECT_EQ(textOf(label.get()), "one");
    double top = send(label, sdk::frame).origin.y;

    setRuntimeFlag("kQVLIsShowingMediaControls", true);
    send(runtimeStore(), postStateChangedNotification);
    EXPECT_EQ(send(label, state), 3);
    EXPECT_EQ(textOf(label.get()), "three");
    // The alignment goes from 0.1 to 0.6, which moves the top by 0.5 * (667 - height). That
    // exceeds 0.4 * 667 = 266.8 for any height below 133.4, so the check does not depend on the
    // exact font metrics.
    EXPECT_GT(send(label, sdk::frame).origin.y, top + 0.4 * screenSize().height);
    const uikit::AnimationRecord* spring = nullptr;
    // There is no break, so the last matching record is kept.
    for (const auto& record : layerOf(label.get())->animationRecords())
        if (record.kind == "spring" && std::find(record.keys.begin(), record.keys.end(), "frame") != record.keys.end())
            spring = &record;
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->options, 6ul);
    EXPECT_NEAR(spring->duration, 0.8, 1e-6);
    EXPECT_NEAR(spring->damping, 0.5, 1e-6);
    EXPECT_NEAR(spring->velocity, 0.2, 1e-6);
}

// The label remembers what it read until the settings are re-read, so each
// kind of setting is changed between two refreshes here: the next refresh
// must show every one of them.
TEST_F(LabelTest, ASettingChangeTakesEffectAtTheNextRefresh) {
    loadWith({{"kQVLTimeFormat0", std::string("'before'")}, {"kQVLTimeFontSize0", 20.0}, {"kQVLTimeViewAlignmentY0", 0.1},
              {"kQVLTimeLegibilityShadows0", true}, {"kQVLAnimationDuration", 0.3}});
    Ref<UILabel> label = makeLabel(Time, 0);
    host->advance(5);
    CALayer* layer = layerOf(label.get());
    // Searches the records anew at each call, so no pointer is kept from before the refresh.
    auto frameSpring = [&]() -> const uikit::AnimationRecord* {
        for (const auto& record : layer->animationRecords())
            if (record.kind == "spring" && std::find(record.keys.begin(), record.keys.end(), "frame") != record.keys.end())
                return &record;
        return nullptr;
    };
    ASSERT_EQ(textOf(label.get()), "before");
    ASSERT_EQ(send(send(label, sdk::font), sdk::pointSize), 20);
    ASSERT_NE(layer->shadowRadius(), 0);
    double top = send(label, sdk::frame).origin.y;

    set({{"kQVLTimeFormat0", std::string("'after'")}, {"kQVLTimeFontSize0", 31.0}, {"kQVLTimeViewAlignmentY0", 0.7},
         {"kQVLTimeLegibilityShadows0", false}, {"kQVLAnimationDuration", 0.9}});
    host->advance(5);  // every earlier animation has ended
    send(label, forceUpdate);
    EXPECT_EQ(textOf(label.get()), "after");
    EXPECT_EQ(send(send(label, sdk::font), sdk::pointSize), 31);
    // The step from 0.1 to 0.7 is worth 0.6 * 667 = 400.2 points before the text heights are taken
    // off. The bound of 333.5 leaves 66.7 points for them and for the larger font.
    EXPECT_GT(send(label, sdk::frame).origin.y, top + 0.5 * screenSize().height);
    EXPECT_EQ(layer->shadowRadius(), 0);
    ASSERT_TRUE(frameSpring());
    // A spring that still used the remembered settings would show 0.3 here.
    EXPECT_NEAR(frameSpring()->duration, 0.9, 1e-6);

    set({{"kQVLTimeLabelEnabled0", false}});
    send(label, forceUpdate);
    EXPECT_FALSE(hasText(label.get()));
}

// Whoever refreshes a label on the settings-changed announcement, even
// before the label hears of it, sees the new settings.
TEST_F(LabelTest, ARefreshOnTheChangeAnnouncementSeesTheNewSettings) {
    loadWith({{"kQVLTimeFormat0", std::string("'before'")}});
    std::vector<std::string> seen;
    // Declared before the observer, which captures it by reference, but filled in only after the
    // observer is registered, so that the observer is ahead of the label's own.
    Ref<UILabel> label;
    Ref<Object> token = NSNotificationCenter::defaultCenter()->addObserver(
        NSString::from("kQVLPrefsChanged"), nullptr, nullptr, [&](NSNotification*) {
            send(label, forceUpdate);
            seen.push_back(textOf(label.get()));
        });
    label = makeLabel(Time, 0);
    host->advance(1);
    ASSERT_EQ(textOf(label.get()), "before");
    set({{"kQVLTimeFormat0", std::string("'after'")}});
    // The block refers to local variables, so it has to be unregistered before they go out of
    // scope.
    NSNotificationCenter::defaultCenter()->removeObserver(token.get());
    EXPECT_EQ(seen, std::vector<std::string>{"after"});
}

TEST_F(LabelTest, WeatherArrivesFromTheLibrary) {
    loadWith({{"kQVLWeatherFormat0", std::string("'-loc: -temp'")}});
    Ref<UILabel> label = makeLabel(Weather, 0);
    EXPECT_FALSE(send(label, weatherInfo));
    host->advance(0.6);  // the answer is shown at the latest half a second after it came
    ASSERT_TRUE(send(label, weatherInfo));
    EXPECT_EQ(textOf(label.get()), "Lisbon: 18°");

    // No time passes between the delivery and the check: this answer must show immediately.
    host->deliverWeather({{"kCurrentTemperatureForLocale", "-2°"}, {"kCurrentCityName", "Oslo"}});
    EXPECT_EQ(textOf(label.get()), "Oslo: -2°");
}

} // namespace
} // namespace labeltest

namespace labeltest {
namespace {

// The icon stands inset in the text and its bounds are whole points: the
// frame makes room for all of it, so no word of the line wraps away.
TEST_F(LabelTest, AWeatherLineWithItsIconFitsItsFrame) {
    struct Case {
        const char* format;
        double iconScale;
    };
    const Case cases[] = {{"'-icon -temp, -cond'", 0.5}, {"'-icon -temp, -cond'", 1.3}, {"'-temp -icon -cond'", 0.75}};
    loadWith({{"kQVLWeatherIconStyle", std::string("kWeatherIconWhite")}});
    for (const Case& c : cases) {
        set({{"kQVLWeatherFormat0", std::string(c.format)}, {"kQVLWeatherIconScale", c.iconScale}});
        Ref<UILabel> label = makeLabel(Weather, 0);
        host->advance(1);
        Ref<NSAttributedString> text = send(label, sdk::attributedText);
        ASSERT_TRUE(text);
        // The box is far wider than the line, so nothing wraps and the result is the line's
        // natural width, icon included.
        double needed = text->boundingRect({10000, 10000}, NSStringDrawingUsesLineFragmentOrigin).size.width;
        CGRect frame = send(label, sdk::frame);
        // The two bounds pin the width to the needed one: any narrower and the last word would
        // wrap, any wider and the label would sit off its alignment point. The small margins only
        // absorb rounding.
        EXPECT_GE(frame.size.width + 1e-9, needed) << c.format << " " << c.iconScale;
        EXPECT_LE(frame.size.width, needed + 1e-6) << c.format << " " << c.iconScale;
        send(label, teardown);
    }
}

} // namespace
} // namespace labeltest
