#include "LabelFixture.h"

#include "uikit/UIDevice.h"
#include "uikit/UIImage.h"

#include <optional>

namespace labeltest {
namespace {

Ref<NSDictionary> weatherOf(std::initializer_list<std::pair<const std::string, Ref<Object>>> entries) {
    return NSDictionary::with(entries);
}

// A time label in state 0 showing `format`, refreshed at once.
class Rendering : public LabelTest {
protected:
    Ref<UILabel> showing(const std::string& format, NSDictionary* weather = nullptr) {
        set({{"kQVLTimeFormat0", format}});
        if (!label) label = makeLabel(Time, 0);
        send(label, setWeatherInfo, weather);
        send(label, forceUpdate);
        return label;
    }
    Ref<UILabel> label;
};

TEST_F(Rendering, FormatsLineMarksAndTokens) {
    loadWith({});  // Friday 18 December 2026, 9:41:00, en_US, UTC
    Ref<NSDictionary> weather = weatherOf({{"kCurrentTemperatureForLocale", NSString::from("21°")},
                                           {"kCurrentCityName", NSString::from("Porto")},
                                           {"kCurrentConditionString", NSString::from("Fog -low")},  // holds a later token
                                           {"kCurrentHighForLocale", NSString::from("24°")},
                                           {"kCurrentLowForLocale", NSString::from("12°")}});
    struct Case {
        const char* format;
        bool withWeather;
        const char* expected;  // null: no text
    };
    const Case cases[] = {
        {"h:mm*EEEE", false, "9:41\nFriday"},
        {"h:mm'\\n'EEEE", false, "9:41\nFriday"},
        {"h:mm\\nEEEE", false, nullptr},  // an unquoted n is no pattern letter
        {"EEE'*'d", false, "Fri\n18"},
        {"'-TEMP'", true, "21°"},
        {"'-temp / -Temp' h", true, "21° / 21° 9"},
        {"'-cond in -loc, -high/-low'", true, "Fog 12° in Porto, 24°/12°"},
        {"'-cond'", true, "Fog -low"},  // a later token is only looked for when the format has it
        {"'-temp -loc -cond -high -low'", false, "missing temp missing loc missing cond missing high missing low"},
        {"'-weather'", true, "-weather"},
        {"", true, nullptr},
        {"tt", false, nullptr},  // not a date pattern: nothing to show
    };
    for (const Case& c : cases) {
        showing(c.format, c.withWeather ? weather.get() : nullptr);
        if (c.expected) EXPECT_EQ(textOf(label.get()), c.expected) << c.format;
        else EXPECT_FALSE(hasText(label.get())) << c.format;
    }
}

TEST_F(Rendering, ADisabledLabelShowsNothingWhateverItsFormat) {
    loadWith({{"kQVLTimeLabelEnabled0", false}});
    showing("h:mm");
    EXPECT_FALSE(hasText(label.get()));
    EXPECT_EQ(stringText(send(label, formatString).get()), "");
    set({{"kQVLTimeLabelEnabled0", true}});
    send(label, forceUpdate);
    EXPECT_EQ(textOf(label.get()), "9:41");
}

TEST_F(Rendering, BatteryLevelAndState) {
    loadWith({});
    UIDevice* device = UIDevice::currentDevice();
    struct Case {
        double level;
        simhost::BatteryState state;
        bool monitoring;
        const char* expected;
    };
    const Case cases[] = {
        {0.876, simhost::BatteryState::Charging, true, "87% Charging"},
        {0.29, simhost::BatteryState::Unplugged, true, "29% Unplugged"},  // single precision: 29, not 28
        {1.0, simhost::BatteryState::Full, true, "100% Full"},
        {0.0, simhost::BatteryState::Unplugged, true, "0% Unplugged"},
        {0.5, simhost::BatteryState::Unplugged, false, "missing level Unknown"},  // the platform hides both
    };
    for (const Case& c : cases) {
        device->setBatteryMonitoringEnabled(c.monitoring);
        host->setBattery(c.level, c.state);
        showing("'-LEVEL -state'");
        EXPECT_EQ(textOf(label.get()), c.expected) << c.level;
    }
}

TEST_F(Rendering, EachFoundTokenIsLoggedOnce) {
    loadWith({});
    auto& log = captureLog();
    showing("'-temp -cond -temp'");
    std::vector<std::string> keys;
    const std::string found = "-[HVFormatLabel populateStringWithData:] [Line N] QVL has key: ";
    for (const std::string& each : log)
        if (std::string line = withLineNumberN(each); line.starts_with(found)) keys.push_back(line.substr(found.size()));
    EXPECT_EQ(keys, (std::vector<std::string>{"-temp", "-cond"}));
}

TEST_F(Rendering, OnlyTheFirstIconBecomesTheImage) {
    loadWith({{"kQVLWeatherIconScale", 0.5}, {"kQVLWeatherIconStyle", std::string("kWeatherIconWhite")}});
    Ref<NSDictionary> weather = libraryWeather();
    auto* icon = weather->getAs<UIImage>("kWeatherIconWhite");
    ASSERT_TRUE(icon);
    auto& log = captureLog();
    showing("'-temp -icon and -ICON'", weather.get());

    Ref<NSAttributedString> text = send(label, sdk::attributedText);
    ASSERT_TRUE(text);
    EXPECT_EQ(stringText(text->string().get()), "18° \xEF\xBF\xBC and -ICON");
    int attachments = 0;
    NSTextAttachment* attachment = nullptr;
    for (const auto& run : text->runs())
        if (auto* found = run.attributes->getAs<NSTextAttachment>(NSAttachmentAttributeName.c_str())) {
            ++attachments;
            attachment = found;
            EXPECT_EQ(run.range.location, 4u);
        }
    ASSERT_EQ(attachments, 1);
    // Half the trimmed icon's size; the bounds are whole points around it.
    CGSize size = send(label, attatchmentSize);
    CGSize imageSize = attachment->image()->size();
    EXPECT_DOUBLE_EQ(size.width, 0.5 * imageSize.width);
    EXPECT_DOUBLE_EQ(size.height, 0.5 * imageSize.height);
    EXPECT_LE(imageSize.width, icon->size().width);
    CGRect bounds = attachment->bounds();
    EXPECT_EQ(bounds, CGRectIntegral(bounds));
    EXPECT_EQ(bounds.origin.x, 2);  // 5 x 0.5, floored
    EXPECT_GE(bounds.size.width, size.width);
    bool logged = false;
    for (const std::string& line : log)
        logged |= line.rfind("-[HVFormatLabel weatherTextIcon] [Line ", 0) == 0 && line.find("] QVL Format Label weatherTextIcon <UIImage") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The weather map is outside input: an entry that is not text shows the
// fallback, as a missing one does.
TEST_F(Rendering, WeatherValuesOfAnotherTypeShowTheirFallback) {
    loadWith({});
    showing("'-temp, -loc, -high'", weatherOf({{"kCurrentTemperatureForLocale", NSNumber::withInt(21)},
                                               {"kCurrentCityName", NSString::from("Porto")},
                                               {"kCurrentHighForLocale", NSDictionary::with({})}}));
    EXPECT_EQ(textOf(label.get()), "missing temp, Porto, missing high");
}

TEST_F(Rendering, AnIconWithoutAnImageIsEmpty) {
    loadWith({{"kQVLWeatherIconScale", 2.0}, {"kQVLWeatherIconStyle", std::string("kWeatherIconWhite")}});
    showing("'-icon -temp'", weatherOf({{"kCurrentTemperatureForLocale", NSString::from("5°")},
                                         {"kWeatherIconWhite", NSString::from("not an image")}}));
    EXPECT_EQ(stringText(send(label, sdk::text).get()), "\xEF\xBF\xBC 5°");
    EXPECT_EQ(send(label, attatchmentSize), CGSizeZero);
}

// Huge, unbalanced or unusable formats give the text they spell, or no
// text at all, and the label stays usable.
TEST_F(Rendering, HugeOrBrokenFormatsNeitherCrashNorHang) {
    loadWith({});
    std::string longPattern, longText;
    for (int i = 0; i < 2000; ++i) {
        longPattern += "h:mm '-temp' * ";
        longText += "9:41 missing temp \n ";
    }
    // Marks become lines, the first icon an attachment; the battery is at
    // 80 % unplugged and no weather has come.
    std::string manyTokens = "'" + std::string(3000, '*') + "-icon-icon-level-state-temp-loc'";
    std::string manyTokensText = std::string(3000, '\n') + "\xEF\xBF\xBC-icon80%Unpluggedmissing tempmissing loc";
    const struct {
        std::string format;
        std::optional<std::string> text;  // none: the label shows no text
    } cases[] = {
        {longPattern, longText},
        {manyTokens, manyTokensText},
        {"'unclosed -temp", "unclosed missing temp"},
        {"''''", "''"},                  // two quoted quotes
        {"\\n\\n\\", std::nullopt},      // letters the date format refuses
    };
    for (const auto& c : cases) {
        showing(c.format);
        Ref<NSString> text = send(label, sdk::text);
        if (c.text) EXPECT_EQ(text ? stringText(text.get()) : "<none>", *c.text) << c.format.substr(0, 40);
        else EXPECT_EQ(text, nullptr) << c.format;
    }
    // A year of 5000 letters is the year, padded with zeros.
    showing(std::string(5000, 'y'));
    std::string year = textOf(label.get());
    EXPECT_TRUE(year.ends_with("2026")) << year;
    EXPECT_LE(year.size(), 5000u);
    EXPECT_EQ(year.find_first_not_of('0'), year.size() - 4) << year;
    // After all of them an ordinary format shows again.
    showing("h:mm");
    EXPECT_EQ(textOf(label.get()), "9:41");
}

} // namespace
} // namespace labeltest
