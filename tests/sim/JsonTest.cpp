/*
 * Checks the JSON type that dumps are written with: how numbers are formatted, how a document is
 * laid out as text, and that parsing the text gives an equal document back. Output has to be the
 * same each time for the same content, so the exact text is compared, including key order and
 * spacing.
 */
#include "sim/Json.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(Json, ParsesWhatItWritesAndRefusesTheRest) {
    Json doc = Json::object();
    // The tab and the control character must be escaped when written and restored when read for
    // the round trip to hold.
    doc.set("a", Json::Array{1, true, nullptr, "x\ty\u0001"});
    doc.set("b", Json::object());
    auto parsed = Json::parse(doc.write());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, doc);
    for (const char* bad : {"", "[1,", "{\"a\" 1}", "tru", "[1] 2", "\"open", "{1: 2}"})
        EXPECT_FALSE(Json::parse(bad)) << bad;
    // The brackets balance, so it is the depth of 200 that gets this refused.
    EXPECT_FALSE(Json::parse(std::string(200, '[') + std::string(200, ']')));  // too deep
}

} // namespace
} // namespace sim
