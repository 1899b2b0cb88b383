/*
 * Covers what a label keeps track of apart from its looks: which settings key it reads, which
 * state it is in, when its periodic timer starts, and what teardown lets go. The type selects a
 * set of keys and the state supplies the number at the end, so both decide which settings a
 * refresh sees. State 0 is special, as such a label first takes its state from the runtime store.
 * Teardown has to come before the last reference is dropped if the label is to be released.
 */
#include "LabelFixture.h"

#include "foundation/NSTimer.h"

namespace labeltest {
namespace {

std::string perStateKey(UILabel* label, const char* shortKey) {
    return stringText(send(label, prefsKeyforStatefromKey, NSString::from(shortKey)).get());
}

// The short key is looked up in the set for the label's type, then the state is appended. The
// stored name can differ from the short one: for Time in state 3, kLegibilityColor gives
// kQVLTimeTextColor and then 3.
TEST_F(LabelTest, PerStateKeysComeFromTheTypesSetAndTheState) {
    loadWith({});
    struct Case {
        unsigned long type;
        int state;
        const char* shortKey;
        const char* expected;
    };
    const Case cases[] = {
        {Time, 3, "kFormat", "kQVLTimeFormat3"},
        {Time, 3, "kLegibilityColor", "kQVLTimeTextColor3"},
        {Time, 1, "kUseSystemFont", "kQVLTimeUseSystemFont1"},
        {Date, 2, "kLabelEnabled", "kQVLDateLabelEnabled2"},
        {Date, 4, "kLegibilityShadow", "kQVLDateLegibilityShadows4"},
        {Weather, 4, "kAlignmentX", "kQVLWeatherViewAlignmentX4"},
        {Weather, 1, "kFontName", "kQVLWeatherFontFamily1"},
        {Weather, 2, "kAlignment", "kQVLWeatherStringAlignment2"},
    };
    for (const Case& c : cases) {
        Ref<UILabel> label = makeLabel(c.type, c.state);
        EXPECT_EQ(perStateKey(label.get(), c.shortKey), c.expected) << c.expected;
        EXPECT_EQ(send(label, labelType), c.type);
        send(label, teardown);
    }
}

TEST_F(LabelTest, AnUnknownTypeKeepsTheKeySetItHad) {
    loadWith({});
    Ref<UILabel> label = makeLabel(Date, 2);
    // The type itself changes to 3 although no key set belongs to it, so labelType and the keys
    // disagree until a known type is set.
    send(label, setType, 3ul);
    EXPECT_EQ(send(label, labelType), 3ul);
    EXPECT_EQ(perStateKey(label.get(), "kFormat"), "kQVLDateFormat2");
    send(label, setType, static_cast<unsigned long>(Weather));
    EXPECT_EQ(perStateKey(label.get(), "kFormat"), "kQVLWeatherFormat2");
}

TEST_F(LabelTest, AStateZeroLabelFollowsTheRuntimeStoreWithoutAnAnnouncement) {
    loadWith({{"kQVLTimeFormat0", std::string("'zero'")}, {"kQVLTimeFormat1", std::string("'one'")},
              {"kQVLTimeFormat3", std::string("'three'")}});
    Ref<UILabel> label = makeLabel(Time, 0);
    host->advance(1);
    EXPECT_EQ(textOf(label.get()), "zero");

    // Still at state 0, the label takes up the stored 1 when asked. The 3 stored further down is
    // ignored, and the announcement then yields 0 from the flags, not that 3.
    setRuntimeState(1);  // stored, not announced
    EXPECT_EQ(perStateKey(label.get(), "kFormat"), "kQVLTimeFormat1");
    EXPECT_EQ(send(label, state), 1);
    send(label, forceUpdate);
    EXPECT_EQ(textOf(label.get()), "one");

    // Once it holds a state, only an announcement moves it.
    setRuntimeState(3);
    send(label, forceUpdate);
    EXPECT_EQ(textOf(label.get()), "one");
    send(runtimeStore(), postStateChangedNotification);
    EXPECT_EQ(send(label, state), 0);  // derived from the store's flags: nothing listed
    EXPECT_EQ(textOf(label.get()), "zero");
}

// The periodic timer starts at the next whole minute after the label was made.
struct Creation {
    const char* clock;
    double secondsToTimer;
    const char* name;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Creation.
void PrintTo(const Creation& creation, std::ostream* out) { *out << creation.clock; }
class TimerStart : public LabelTest, public ::testing::WithParamInterface<Creation> {};

TEST_P(TimerStart, AtTheNextWholeMinute) {
    auto [clock, delay, name] = GetParam();
    host->boot().clock = clock;
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")}});
    Ref<UILabel> label = makeLabel(Time, 0);
    if (delay > 0) {
        // Stops just short of the minute and then lands on it: from 12:00:45 there is no timer
        // after 14.99 seconds and there is one after 15.
        host->advance(delay - 0.01);
        EXPECT_FALSE(timerOf(label.get()));
        host->advance(0.01);
    } else {
        host->advance(0);
    }
    Ref<NSTimer> timer = dynamic_ref_cast<NSTimer>(timerOf(label.get()));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->timeInterval(), 60);
    EXPECT_TRUE(timer->isValid());
}

INSTANTIATE_TEST_SUITE_P(Clocks, TimerStart,
                         ::testing::Values(Creation{"2026-12-18 12:00:45", 15, "At45"}, Creation{"2026-12-18 12:00:00", 0, "At00"},
                                           Creation{"2026-12-18 23:59:59", 1, "At59"}, Creation{"2026-12-18 12:00:01", 59, "At01"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelTest, TeardownStopsEverythingSoTheLabelIsReleased) {
    loadWith({{"kQVLTimeFormat0", std::string("h:mm")}});
    Ref<UILabel> label = makeLabel(Time, 0);
    Ref<UILabel> weather = makeLabel(Weather, 0);  // its weather request is still on its way
    host->advance(0);
    Ref<NSTimer> timer = dynamic_ref_cast<NSTimer>(timerOf(label.get()));
    ASSERT_TRUE(timer);
    // Taken before teardown, so the comparison after the announcements shows whether a refresh
    // slipped through.
    double refreshed = send(label, lastUpdate);

    for (UILabel* each : {label.get(), weather.get()}) {
        send(each, teardown);
        EXPECT_EQ(send(each, state), 0);
        EXPECT_EQ(send(each, labelType), 0ul);
        EXPECT_FALSE(send(each, prefsController));
        EXPECT_FALSE(send(each, sdk::shadowColor));
        // Every setting now reads as absent.
        EXPECT_EQ(stringText(send(each, formatString).get()), "");
    }
    EXPECT_FALSE(timer->isValid());

    // No announcement reaches a torn-down label.
    host->advance(2);
    setRuntimeFlag("kQVLHasNotifications", true);
    send(runtimeStore(), postStateChangedNotification);
    host->colorFlowColorize("#102030", "#405060", "#708090", true);
    EXPECT_EQ(send(label, lastUpdate), refreshed);

    // The superview's references and the test's own go first. Anything still holding a label after
    // that, such as a live timer, would keep its weak reference from expiring.
    Weak<UILabel> gone(label.get()), goneWeather(weather.get());
    for (UILabel* each : {label.get(), weather.get()}) send(each, sdk::removeFromSuperview);
    label = nullptr;
    weather = nullptr;
    timer = nullptr;
    host->advance(1);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(goneWeather.expired());
}

} // namespace
} // namespace labeltest
