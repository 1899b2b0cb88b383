#include "sim/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace sim {
namespace {

TEST(Json, NumbersPrintOneWay) {
    struct Case {
        double value;
        const char* text;
    };
    // Numbers keep up to six decimals without trailing zeros, so 1/3 becomes 0.333333. A value
    // that rounds to zero loses its sign: -1e-9 prints "0", not "-0". JSON has no NaN, so it
    // becomes null.
    const Case cases[] = {
        {0, "0"},        {-0.0, "0"},         {375, "375"},        {-20, "-20"},
        {0.5, "0.5"},    {1.0 / 3, "0.333333"}, {0.1 + 0.2, "0.3"}, {33.35, "33.35"},
        {-1e-9, "0"},    {1234567.25, "1234567.25"}, {NAN, "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(Json, WritesDeterministicIndentedDocuments) {
    Json doc = Json::object();
    doc.set("class", "UIView");
    doc.set("frame", Json::Array{0, 20, 375, 647});
    doc.set("text", "say \"hi\"\n");
    Json sub = Json::object();
    sub.set("empty", Json::object());
    doc.set("subviews", Json::Array{sub});
    doc.set("class", "UIWindow");  // replaced in place, keeps its position
    // An array of plain numbers stays on one line, while an array holding an object is broken up
    // and indented.
    EXPECT_EQ(doc.write(),
              "{\n"
              "  \"class\": \"UIWindow\",\n"
              "  \"frame\": [0, 20, 375, 647],\n"
              "  \"text\": \"say \\\"hi\\\"\\n\",\n"
              "  \"subviews\": [\n"
              "    {\n"
              "      \"empty\": {}\n"
              "    }\n"
              "  ]\n"
              "}");
    // The one-line form keeps the space after each colon and comma.
    EXPECT_EQ(doc.write(false), R"({"class": "UIWindow", "frame": [0, 20, 375, 647], "text": "say \"hi\"\n", "subviews": [{"empty": {}}]})");
}

// Numbers of every size go out as JSON that reads back as what was meant:
// past a millionth the value itself (the dump's rounding has nothing left
// to take there), below it the rounded value, and null for what JSON
// cannot hold.
TEST(Json, ExtremeNumbersRoundTrip) {
    const double denormal = std::numeric_limits<double>::denorm_min();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
        std::optional<double> back;  // nothing: null
    } cases[] = {
        {1e64, "1e+64", 1e64},
        {-1e64, "-1e+64", -1e64},
        {1.79e308, "1.79e+308", 1.79e308},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308", std::numeric_limits<double>::max()},
        {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308", -std::numeric_limits<double>::max()},
        {2.5e302, "2.5e+302", 2.5e302},  // a million times it is infinity
        {1e20, "100000000000000000000", 1e20},
        {1e21, "1e+21", 1e21},
        {9007199254740993.0, "9007199254740992", 9007199254740992.0},  // the double nearest
        {123456789.1234567, "123456789.123457", 123456789.123457},
        {denormal, "0", 0.0},
        {-denormal, "0", 0.0},
        {std::numeric_limits<double>::min(), "0", 0.0},
        {-0.0, "0", 0.0},
        {4.9999e-7, "0", 0.0},
        {5e-7, "0.000001", 0.000001},
        {NAN, "null", std::nullopt},
        {inf, "null", std::nullopt},
        {-inf, "null", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string text = formatNumber(c.value);
        EXPECT_EQ(text, c.text) << c.value;
        std::optional<Json> back = Json::parse(text);
        ASSERT_TRUE(back) << text;
        if (!c.back) {
            EXPECT_TRUE(back->isNull()) << text;
        } else {
            ASSERT_TRUE(back->isNumber()) << text;
            EXPECT_EQ(back->asNumber(), *c.back) << text;
            EXPECT_FALSE(std::signbit(back->asNumber()) && *c.back == 0) << text;
        }
    }
    // Inside a document as well: one such value leaves the rest readable.
    Json doc = Json::object();
    doc.set("big", 1e300);
    doc.set("nan", NAN);
    doc.set("small", 0.25);
    std::optional<Json> parsed = Json::parse(doc.write());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->find("big")->asNumber(), 1e300);
    EXPECT_TRUE(parsed->find("nan")->isNull());
    EXPECT_EQ(parsed->find("small")->asNumber(), 0.25);
}

TEST(Json, ParsesWhatItWrites) {
    Json doc = Json::object();
    doc.set("a", Json::Array{1, true, nullptr, "x\ty\u0001"});
    doc.set("b", Json::object());
    auto parsed = Json::parse(doc.write());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, doc);
}

// The reader takes JSON and nothing else, and a repeated key keeps its
// first place with its last value.
TEST(Json, ReadsExactlyTheJsonGrammar) {
    const struct {
        const char* text;
        Json value;
    } valid[] = {
        {"0", 0}, {"-0", 0}, {"1.5e3", 1500}, {"1E-2", 0.01}, {"-12.25", -12.25}, {"1e+2", 100},
        {" \t\r\n[1] \n", Json::Array{1}}, {"18446744073709551616", 18446744073709551616.0},
        {"1e-400", 0}, {"true", true}, {"null", nullptr}, {"\"\"", ""}, {"{}", Json::object()},
        {"[[],{}]", Json::Array{Json::array(), Json::object()}},
        {R"({"b": 1, "a": 2, "b": 3})", Json::Object{{"b", 3}, {"a", 2}}},
    };
    for (const auto& c : valid) {
        JsonReading reading = Json::read(c.text);
        ASSERT_TRUE(reading.value) << c.text << ": " << reading.problem;
        EXPECT_EQ(*reading.value, c.value) << c.text;
    }
    for (const char* bad : {"", " ", "nan", "NaN", "inf", "-inf", "Infinity", "1.", ".5", "01", "-01", "+1", "1e",
                            "1e+", "0x10", "- 1", "[1,]", "[1,", "{\"a\" 1}", "{\"a\": 1,}", "{1: 2}", "tru", "True",
                            "[1] 2", "\"open", "'single'", "[1 2]", "// note\n1", "\"tab\there\"", "\"\xff\xfe\"",
                            "\"\xc0\x80\""})
        EXPECT_FALSE(Json::parse(bad)) << bad;
    EXPECT_FALSE(Json::parse(std::string(65, '[') + std::string(65, ']')));  // too deep
    EXPECT_TRUE(Json::parse(std::string(64, '[') + std::string(64, ']')));
}

// A number beyond a double's range is refused and said so, not read as
// infinity (which nothing could write back).
TEST(Json, RefusesNumbersBeyondADoubleWithTheReason) {
    for (const char* text : {"1e999", "-1e999", "[0, 2e308]"}) {
        JsonReading reading = Json::read(text);
        EXPECT_FALSE(reading.value) << text;
        EXPECT_NE(reading.problem.find("beyond the range of a double"), std::string::npos) << reading.problem;
    }
    JsonReading broken = Json::read("[1,");
    EXPECT_FALSE(broken.value);
    EXPECT_FALSE(broken.problem.empty());
    EXPECT_EQ(broken.problem.find("[json.exception"), std::string::npos) << broken.problem;
}

// Strings as any JSON writer may send them: every escape, characters past
// ASCII as \u escapes (a pair of them past the first plane); a bad escape
// or half a surrogate pair is no string.
TEST(Json, ReadsEveryEscapeOfAString) {
    const struct {
        const char* json;
        std::string text;
    } good[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("-7\u00b0")", "-7\u00b0"},
        {R"("\u20AC \u00e9")", "\u20ac \u00e9"},
        {R"("\ud83c\udf27 rain")", "\U0001F327 rain"},
        {R"("\u0041\u0000")", std::string("A\0", 2)},
    };
    for (const auto& c : good) {
        std::optional<Json> parsed = Json::parse(c.json);
        ASSERT_TRUE(parsed && parsed->isString()) << c.json;
        EXPECT_EQ(parsed->asString(), c.text) << c.json;
    }
    for (const char* bad : {R"("\x41")", R"("\u12")", R"("\u12g4")", R"("\ud83c")", R"("\ud83c\u0041")", R"("\udf27")",
                            R"("\u+123")"})
        EXPECT_FALSE(Json::parse(bad)) << bad;
}

} // namespace
} // namespace sim
