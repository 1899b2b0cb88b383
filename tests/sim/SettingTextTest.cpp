// Texts a setting cannot hold, because the settings file is XML: what the
// check refuses and lets through, and the command lines that write a
// setting (`prefs set`, the scenario's `set`) refusing them before any
// file is touched.

#include "sim/PrefsTool.h"
#include "sim/Scenario.h"
#include "sim/SettingText.h"
#include "sim/root/DeviceLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One table serves the three tests below, so the check itself, the scenario compiler and the prefs
// tool are held to the same answers.
struct Case {
    const char* what;
    // A std::string and not a C string, since one row holds a NUL: its length of 3 is given
    // explicitly, and a char pointer would end after "ab".
    std::string text;
    const char* problem;  // a part of the answer; null for text that is stored
};

// Byte positions count from zero: the carriage return after the four letters of "line" is at byte
// 4. C2 85 is well-formed UTF-8 and so is reported by its code point, U+0085, while malformed
// bytes are reported by the first byte of the bad sequence. E0 80 AF would decode to a slash, ED
// A0 80 to U+D800 and F4 90 80 80 to U+110000, forms that UTF-8 forbids.
const Case kCases[] = {
    {"empty", "", nullptr},
    {"tab and line feed", "a\tb\nc", nullptr},
    {"two- to four-byte UTF-8", "d\xC3\xA9j\xC3\xA0 \xE2\x9C\x93 \xF0\x9F\x8C\xA7", nullptr},
    {"the highest code point", "\xF4\x8F\xBF\xBD", nullptr},
    {"the replacement character", "\xEF\xBF\xBD", nullptr},
    {"U+0001", "a\x01", "control character (U+0001 at byte 1)"},
    {"a NUL", std::string("ab\0", 3), "control character (U+0000 at byte 2)"},
    {"carriage return", "line\r\n", "U+000D at byte 4"},
    {"an escape sequence", "\x1B[31mred", "U+001B at byte 0"},
    {"delete", "x\x7F", "U+007F"},
    {"a C1 control (next line)", "a\xC2\x85", "control character (U+0085 at byte 1)"},
    {"raw 0xFF 0xFE", "\xFF\xFE", "not UTF-8 text (byte 0xFF at 0)"},
    {"an overlong NUL", "\xC0\x80", "not UTF-8 text (byte 0xC0 at 0)"},
    {"an overlong slash", "a\xE0\x80\xAF", "not UTF-8 text (byte 0xE0 at 1)"},
    {"a surrogate", "\xED\xA0\x80", "not UTF-8 text"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", "not UTF-8 text"},
    {"a sequence cut short", "ok\xE2\x82", "not UTF-8 text (byte 0xE2 at 2)"},
    {"a stray continuation byte", "\x80", "not UTF-8 text"},
    {"U+FFFE", "\xEF\xBF\xBE", "noncharacter (U+FFFE at byte 0)"},
    {"U+FFFF", "z\xEF\xBF\xBF", "noncharacter (U+FFFF at byte 1)"},
};

TEST(SettingText, TextTheSettingsFileCannotHoldIsNamedWithWhereItIs) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::optional<std::string> problem = sim::unstorableTextProblem(c.text);
        if (!c.problem) {
            // Reading *problem is fine here, because the message is built only when the comparison
            // fails, and then there is a value.
            EXPECT_EQ(problem, std::nullopt) << *problem;
            // Rows without a problem must stop here: the search below would be given a null
            // pointer.
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
    // The setting form puts KEY or VALUE in front, and its byte position counts within that part
    // alone.
    EXPECT_EQ(sim::unstorableSettingProblem("kQVLTimeFormat0", "\x01"), "VALUE holds a control character (U+0001 at byte 0)");
    EXPECT_EQ(sim::unstorableSettingProblem("k\xFF", "fine"), "KEY is not UTF-8 text (byte 0xFF at 1)");
}

TEST(SettingText, ScenarioSetAndWeatherRefuseWhatTheFileCannotHold) {
    // Rows with a line end or a NUL are left out, as a scenario line cannot carry them; the direct
    // check above still covers them.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // In quotes, as the scenario writes a text; a line holds no line
        // ends and no NUL.
        if (c.text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) continue;
        // The weather library's data is an XML file as well.
        const std::pair<std::string, const char*> kLines[] = {
            {"set kQVLTimeFormat0 \"" + c.text + "\"", "set: VALUE "},
            {"load\nweather \"kCurrentCityName=" + c.text + "\"", "weather: VALUE "},
        };
        // Both commands must report the same position. For `weather` it therefore counts from the
        // start of the value after the equals sign, not from the start of the quoted KEY=VALUE.
        for (const auto& [line, prefix] : kLines) {
            if (!c.problem) {
                EXPECT_NO_THROW(sim::compileScenario(line, "text.scn", "."));
                continue;
            }
            try {
                sim::compileScenario(line, "text.scn", ".");
                // Reached only when the line compiled; without it a text wrongly accepted would
                // pass unnoticed.
                ADD_FAILURE() << "compiled: " << line;
            } catch (const sim::ScenarioError& error) {
                std::string message = error.what();
                EXPECT_NE(message.find(prefix), std::string::npos) << message;
                EXPECT_NE(message.find(c.problem), std::string::npos) << message;
            }
        }
    }
}

TEST(SettingText, PrefsSetRefusesWhatTheFileCannotHoldAndWritesNothing) {
    // One empty root serves all rows. The settings file does not exist at the start, so its later
    // presence can only come from a refused command that wrote anyway.
    sim::root::TemporaryRoot root;
    std::filesystem::path settings = sim::root::underRoot(root.path(), sim::root::kUserSettingsPath);
    for (const Case& c : kCases) {
        // Storable texts are skipped because `set` would write them and create the file that must
        // stay absent.
        if (!c.problem) continue;
        SCOPED_TRACE(c.what);
        // Each capture must be ended by GetCapturedStderr before the next one starts; googletest
        // allows only one at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(sim::runPrefsTool({"set", "kQVLTimeFormat0", c.text}, {root.path()}), 2);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("quorvel-sim prefs: VALUE "), std::string::npos) << err;
        EXPECT_NE(err.find(c.problem), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(settings));
    }
}

} // namespace
