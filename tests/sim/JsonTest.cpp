#include "sim/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sim {
namespace {

TEST(Json, NumbersPrintOneWay) {
    struct Case {
        double value;
        const char* text;
    };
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
    EXPECT_EQ(doc.write(false), R"({"class": "UIWindow", "frame": [0, 20, 375, 647], "text": "say \"hi\"\n", "subviews": [{"empty": {}}]})");
}

TEST(Json, ParsesWhatItWritesAndRefusesTheRest) {
    Json doc = Json::object();
    doc.set("a", Json::Array{1, true, nullptr, "x\ty\u0001"});
    doc.set("b", Json::object());
    auto parsed = Json::parse(doc.write());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, doc);
    for (const char* bad : {"", "[1,", "{\"a\" 1}", "tru", "[1] 2", "\"open", "{1: 2}"})
        EXPECT_FALSE(Json::parse(bad)) << bad;
    EXPECT_FALSE(Json::parse(std::string(200, '[') + std::string(200, ']')));  // too deep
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
