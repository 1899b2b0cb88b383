/*
 * Tests the three parts of an expectation on a JSON dump: the path that picks a value, the
 * comparison made on it, and the reading of the expected value from text. The path cases build a
 * fresh document and go through one helper that parses the path and walks it. A malformed path
 * throws before any walk, while a well-formed one that leads nowhere gives a null pointer and a
 * message. The comparison cases turn an operator's text into a comparison first and then ask
 * whether it holds.
 */
#include "sim/Expect.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

Json node(const char* cls, const char* ivar, Json::Array subviews = {}) {
    Json n = Json::object();
    n.set("class", cls);
    // A view without an ivar still has the key, holding a JSON null.
    n.set("ivar", ivar ? Json(ivar) : Json());
    n.set("frame", Json::Array{1, 2, 3, 4});
    n.set("subviews", std::move(subviews));
    return n;
}

// A window with two labels at different depths and a controller, so that
// depth-first order and the walk through controllers both show.
Json document() {
    Json doc = Json::object();
    doc.set("screen", Json::object());
    // The window's direct subviews are _contentView at 0, _dateLabel at 1 and _volumeView at 2;
    // _timeLabel sits one level lower, inside _contentView.
    Json views = node("UIWindow", nullptr,
                      {node("UIView", "_contentView", {node("HVFormatLabel", "_timeLabel")}),
                       node("HVFormatLabel", "_dateLabel"), node("UIView", "_volumeView")});
    doc.set("views", std::move(views));
    Json controller = Json::object();
    controller.set("class", "SBDashBoardNotificationListViewController");
    Json props = Json::object();
    props.set("presentationPriority", 6);
    controller.set("props", std::move(props));
    doc.set("controllers", Json::Array{controller});
    return doc;
}

// The parsed Path is a temporary gone on return, so the result may point only into doc, which the
// caller has to keep alive while it reads the value.
const Json* find(const Json& doc, const char* path, std::string* problem = nullptr) {
    return Path::parse(path).find(doc, problem);
}

TEST(ExpectPath, WalksKeysIndexesAndSearches) {
    Json doc = document();
    EXPECT_EQ(*find(doc, "views.class"), Json("UIWindow"));
    EXPECT_EQ(*find(doc, "views.subviews[1].ivar"), Json("_dateLabel"));
    EXPECT_EQ(*find(doc, "views.frame[2]"), Json(3));
    // Depth first: the nested label comes before its uncle.
    EXPECT_EQ(*find(doc, "views//HVFormatLabel[0].ivar"), Json("_timeLabel"));
    EXPECT_EQ(*find(doc, "views//HVFormatLabel[1].ivar"), Json("_dateLabel"));
    EXPECT_EQ(*find(doc, "views//UIWindow[0].class"), Json("UIWindow"));  // the node itself counts
    // With # the search goes by ivar instead of class: this node's class is UIView, which would
    // match _contentView first.
    EXPECT_EQ(*find(doc, "views//#_volumeView[0].frame[0]"), Json(1));
    EXPECT_EQ(*find(doc, "controllers//SBDashBoardNotificationListViewController[0].props.presentationPriority"), Json(6));
    // With nothing before the slashes the search starts at the document itself, and without an
    // index it takes the match there is.
    EXPECT_EQ(*find(doc, "//SBDashBoardNotificationListViewController.props.presentationPriority"), Json(6));
}

TEST(ExpectPath, SaysWhichStepFoundNothing) {
    Json doc = document();
    std::string problem;
    EXPECT_EQ(find(doc, "views//HVFormatLabel[2].frame", &problem), nullptr);
    // Two labels match, at indexes 0 and 1. The message ends at the step that failed, so .frame is
    // left out.
    EXPECT_EQ(problem, "views//HVFormatLabel[2] matches 2 nodes");
    EXPECT_EQ(find(doc, "views.subviews[7]", &problem), nullptr);
    EXPECT_EQ(problem, "views.subviews[7] is missing");
    EXPECT_EQ(find(doc, "views.nothing.more", &problem), nullptr);
    EXPECT_EQ(problem, "views.nothing is missing");
}

TEST(ExpectPath, RejectsMalformedPaths) {
    // The long indexes do not fit in 64 bits: 18446744073709551616 is 2 to the 64th, which would
    // wrap round to 0 and pick the first view if overflow went unnoticed.
    for (const char* bad : {"", "views.", "views[", "views[x]", "views//", "views//#[0]", "views]", "a..b",
                            "views[18446744073709551616]", "views//UIWindow[99999999999999999999]"})
        EXPECT_THROW(Path::parse(bad), PathError) << bad;
}

TEST(ExpectComparison, ComparesAtTheDumpsPrecision) {
    struct Case {
        Json actual;
        const char* op;
        Json expected;
        bool holds;
    };
    // The sum 0.1 + 0.2 is slightly more than 0.3 as a double, yet must count as equal. A gap of
    // 0.0004 already breaks ==, while ~= takes 0.0009 and refuses 0.002. Arrays are compared
    // element by element under ~=, and a different length is a mismatch.
    const Case cases[] = {
        {Json(0.1 + 0.2), "==", Json(0.3), true},
        {Json(137.5), "==", Json(137.5004), false},
        {Json(137.5), "~=", Json(137.5009), true},
        {Json(137.5), "~=", Json(137.502), false},
        {Json::Array{0, 20.0004}, "~=", Json::Array{0, 20}, true},
        {Json::Array{0, 20}, "~=", Json::Array{0, 20, 1}, false},
        {Json(3), "<", Json(4), true},
        {Json(4), "<", Json(4), false},
        {Json(5), ">", Json(4), true},
        {Json("5"), ">", Json(4), false},  // only numbers are ordered
        {Json(true), "==", Json(true), true},
        {Json(true), "!=", Json(false), true},
        {Json(nullptr), "==", Json(nullptr), true},
        {Json("Ada"), "==", Json("Ada"), true},
        {Json("Ada"), "!=", Json("Ada"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(holds(c.actual, parseComparison(c.op), c.expected), c.holds)
            << c.actual.write(false) << " " << c.op << " " << c.expected.write(false);
    EXPECT_THROW(parseComparison("=~"), PathError);
}

TEST(ExpectComparison, ReadsTheExpectedValue) {
    // The second argument says whether the text was quoted. Unquoted text that reads as a JSON
    // literal becomes that value, and other text, such as Messages below, stays a string.
    EXPECT_EQ(expectedValue("375", false), Json(375));
    EXPECT_EQ(expectedValue("true", false), Json(true));
    EXPECT_EQ(expectedValue("null", false), Json());
    EXPECT_EQ(expectedValue("[0,20,375,647]", false), (Json(Json::Array{0, 20, 375, 647})));
    EXPECT_EQ(expectedValue("Messages", false), Json("Messages"));
    // Quotes keep a literal a string, but not an array written with spaces.
    EXPECT_EQ(expectedValue("375", true), Json("375"));
    EXPECT_EQ(expectedValue("[0, 20]", true), (Json(Json::Array{0, 20})));
}

} // namespace
} // namespace sim
