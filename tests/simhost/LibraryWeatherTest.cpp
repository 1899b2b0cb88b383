/*
 * Checks the weather that library clients see, both when they ask the shared provider and when
 * they listen for the city-change notification. Each test starts from default weather written into
 * a fresh device root, then changes it through a delivery, a removal or the file itself and reads
 * the resulting map. Completions wait on the main run loop and need a drain, while notifications
 * arrive during the call that changes the data. The condition-to-icon mapping and the font lookup
 * by name are checked here too.
 */
#include "LibraryFixture.h"

#include "simhost/libraries/HVWeatherInformationProvider.h"
#include "simhost/libraries/Libraries.h"
#include "simhost/libraries/WeatherIcons.h"

#include "foundation/NSNotification.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/UIFont.h"
#include "uikit/UIImage.h"

using objc::Ref;
namespace lm = libraries::msg;

namespace {

class Weather : public DeviceRootTest {
protected:
    // The base goes first, as it makes the fresh folder the platform's root. The classes are
    // registered before any test sends them a message.
    void SetUp() override {
        DeviceRootTest::SetUp();
        simhost::libraries::registerLibraryClasses();
        simhost::libraries::writeDefaultWeather(root());
    }

    static Ref<objc::Object> provider() { return send(HVWeatherInformationProvider::staticClass(), lm::sharedProvider); }

    // A missing map reads as empty text, so a comparison fails with a message instead of crashing.
    static std::string text(NSDictionary* map, const char* key) { return map ? stringText(map->get(key)) : ""; }
};

TEST_F(Weather, CompletionRunsOnceOnTheMainQueueWithTheCurrentMap) {
    int calls = 0;
    Ref<NSDictionary> received;
    // The completion writes to locals by reference, so it has to run before the test returns. The
    // Ref keeps the map alive after the callback.
    send(provider(), lm::updatedWeatherWithCompletion, std::function<void(NSDictionary*)>([&](NSDictionary* map) {
             ++calls;
             received = map;
         }));
    EXPECT_EQ(calls, 0);  // never inside the request
    drainMainQueue();
    // The second drain would run a completion that had been queued twice.
    drainMainQueue();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(text(received.get(), "kCurrentCityName"), "Lisbon");
    EXPECT_FALSE(text(received.get(), "kCurrentTemperatureForLocale").empty());
    for (const char* style : simhost::libraries::kWeatherIconStyles)
        EXPECT_NE(received->getAs<UIImage>(style), nullptr) << style;
}

TEST_F(Weather, DeliveryPostsTheMergedMapAndKeepsIt) {
    Ref<NSDictionary> posted;
    // No queue is given, so the block runs within the post. That is why the token can go right
    // after the delivery, without a drain.
    Ref<objc::Object> token = NSNotificationCenter::defaultCenter()->addObserver(
        NSString::from(libraries::kHVWCityDidChange).get(), nullptr, nullptr,
        [&](NSNotification* note) { posted = note->userInfo(); });
    simhost::libraries::deliverWeather({{"kCurrentTemperatureForLocale", "25°"}, {"kCurrentConditionString", "Light Rain"}});
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    ASSERT_TRUE(posted);
    EXPECT_EQ(text(posted.get(), "kCurrentTemperatureForLocale"), "25°");
    EXPECT_EQ(text(posted.get(), "kCurrentCityName"), "Lisbon");  // untouched values stay
    EXPECT_NE(posted->getAs<UIImage>("kWeatherIconWhite"), nullptr);
    // Asking again shows that the delivery changed the stored weather and not just the posted map.
    Ref<NSDictionary> now = send(provider(), lm::currentWeather);
    EXPECT_EQ(text(now.get(), "kCurrentConditionString"), "Light Rain");
}

TEST_F(Weather, RemovedKeysAndClearedDataAreAnnouncedAndStayGone) {
    std::vector<Ref<NSDictionary>> posted;
    Ref<objc::Object> token = NSNotificationCenter::defaultCenter()->addObserver(
        NSString::from(libraries::kHVWCityDidChange).get(), nullptr, nullptr,
        [&](NSNotification* note) { posted.emplace_back(note->userInfo()); });
    // The condition takes its icons with it; other values stay.
    simhost::libraries::removeWeather({"kCurrentConditionString", "kCurrentHighForLocale"});
    simhost::libraries::clearWeather();
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    // One post for each call, not for each key: removing two keys gives a single announcement. The
    // first map still holds Lisbon after the clearing, so the posts do not share one dictionary.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0]->get("kCurrentConditionString"), nullptr);
    EXPECT_EQ(posted[0]->get("kCurrentHighForLocale"), nullptr);
    EXPECT_EQ(posted[0]->get("kWeatherIconWhite"), nullptr);
    EXPECT_EQ(text(posted[0].get(), "kCurrentCityName"), "Lisbon");
    // Cleared weather is announced as an empty map, not as a null one.
    EXPECT_EQ(posted[1]->count(), 0u);
    Ref<NSDictionary> now = send(provider(), lm::currentWeather);
    EXPECT_EQ(now->count(), 0u);
}

TEST_F(Weather, AnIconNameFromTheFileNeverLeavesTheIconFolder) {
    // This replaces the default file after SetUp, and the provider must answer from the new
    // contents. The city is still read; only the icon is left out.
    writeFile(simhost::libraries::kWeatherDataPath,
              "<plist version=\"1.0\"><dict><key>kIconName</key><string>../../Preferences/x</string>"
              "<key>kCurrentCityName</key><string>Porto</string></dict></plist>");
    Ref<NSDictionary> map = send(provider(), lm::currentWeather);
    EXPECT_EQ(text(map.get(), "kCurrentCityName"), "Porto");
    EXPECT_EQ(map->getAs<UIImage>("kWeatherIconColor"), nullptr);
}

// A pure function of the text, so it needs no device root. "Partly Cloudy" must not end as plain
// "cloudy", and a text that matches nothing falls back to "partly-cloudy".
TEST(WeatherConditions, IconForConditionText) {
    using simhost::libraries::conditionIconName;
    EXPECT_EQ(conditionIconName("Light Rain"), "rain");
    EXPECT_EQ(conditionIconName("Snow Showers"), "snow");
    EXPECT_EQ(conditionIconName("Partly Cloudy"), "partly-cloudy");
    EXPECT_EQ(conditionIconName("Overcast"), "cloudy");
    EXPECT_EQ(conditionIconName("Clear"), "sunny");
    EXPECT_EQ(conditionIconName("Volcanic ash"), "partly-cloudy");
}

TEST_F(Weather, FontLookupAnswersNilForUnknownNames) {
    auto load = [](const char* name) {
        // The temporary string lives until the whole expression ends, so the raw pointer is valid
        // during the send.
        return send(UIFont::staticClass(), lm::loadFontWithNameSize, name ? NSString::from(name).get() : nullptr, 20.0);
    };
    EXPECT_FALSE(load("No Such Font Family"));
    EXPECT_FALSE(load(nullptr));
    EXPECT_FALSE(load(""));
    // An installed family must load, or a lookup that always answers nil would pass the checks
    // above.
    Ref<UIFont> font = load("DejaVu Sans");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 20.0);
}

} // namespace
