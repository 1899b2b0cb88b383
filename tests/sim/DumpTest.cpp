// What a dump shows of views and host objects built here, without the
// module: the text as drawn with its runs, the layer's shadow, rasterising
// and mask, a slider's tints and thumb, gesture recognisers, the module's
// added properties read where their setter leaves them, and the calendar
// peer's page controller.

#include "sim/Dump.h"
#include "sim/root/DeviceLayout.h"
#include "simhost/Host.h"

#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSValue.h"
#include "uikit/CALayer.h"
#include "uikit/NSAttributedString.h"
#include "uikit/UIGestureRecognizer.h"
#include "uikit/UIGraphicsMessages.h"
#include "uikit/UIImage.h"
#include "uikit/UIKitMessages.h"
#include "uikit/UILabel.h"
#include "uikit/UISlider.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace objc;
using sim::Json;

// Builds small views, layers and a host, dumps them with sim::dumpView or sim::dumpObjects, and
// compares members of the resulting JSON with expected values. State is set mostly by messages
// through send, and a new dump is taken after each change, since an earlier one keeps what it
// showed. Members are read with at(), which throws on a missing key, so a member that is present
// but null (isNull) is kept apart from one that is absent (find gives nullptr).
Ref<UIColor> rgba(double r, double g, double b, double a) {
    return send(UIColor::staticClass(), sdk::colorWithRedGreenBlueAlpha, r, g, b, a);
}

// Width and height are pixels, while the dump gives an image's size in points: 24 by 16 at scale 2
// shows as 12 by 8.
Ref<UIImage> blankImage(int width, int height, double scale = 1) {
    return UIImage::withCGImage(CGImage::createBlank(width, height).get(), scale);
}

// Builds the expected font from the font object in use, so the tests need not name the system
// font's typeface.
Json fontJson(UIFont* font) {
    Json out = Json::object();
    out.set("name", font->font().postScriptName());
    out.set("size", font->pointSize());
    return out;
}

// value() throws when the literal is not valid JSON, so a typing mistake fails the test instead of
// comparing as nothing.
Json parse(const char* text) { return Json::parse(text).value(); }

// The member at a path of keys, or a failure naming the missing key.
const Json& at(const Json& node, std::initializer_list<const char*> path) {
    // A pointer, since it moves one level down for each key. The reference returned points into
    // the node passed in and lasts no longer than that node.
    const Json* found = &node;
    for (const char* key : path)
        if (!(found = found->find(key))) throw std::runtime_error(std::string("the dump has no ") + key);
    return *found;
}

TEST(Dump, ALabelsTextShowsItsRunsAsTheyAreDrawn) {
    Ref<UILabel> label = UIView::create<UILabel>();
    Ref<UIFont> labelFont = UIFont::systemFont(20);
    send(label, sdk::setFont, labelFont.get());
    send(label, sdk::setTextColor, rgba(0, 0, 1, 1).get());
    // Blue, size 20 and right alignment differ from what the attributed run sets later, so each
    // dumped value tells whether it came from the label or from the run.
    send(label, sdk::setTextAlignment, static_cast<long>(NSTextAlignmentRight));

    // A plain text is one run in the label's colour, font and alignment.
    send(label, sdk::setText, NSString::from("12:30").get());
    // The member is copied out, because the dump is a temporary that ends with this statement; a
    // reference kept to it would dangle.
    Json plain = at(sim::dumpView(label.get()), {"attributedText"});
    EXPECT_EQ(at(plain, {"string"}), Json("12:30"));
    ASSERT_EQ(at(plain, {"runs"}).asArray().size(), 1u);
    const Json& only = at(plain, {"runs"}).asArray()[0];
    // A range is start and length: the five characters of "12:30" from 0.
    EXPECT_EQ(at(only, {"range"}), parse("[0, 5]"));
    EXPECT_EQ(at(only, {"foregroundColor"}), parse("[0, 0, 1, 1]"));
    EXPECT_EQ(at(only, {"font"}), fontJson(labelFont.get()));
    // Alignments are dumped as their numbers, here 2 for right; the centred run below gives 1.
    EXPECT_EQ(at(only, {"alignment"}), Json(2));
    EXPECT_TRUE(at(only, {"attachment"}).isNull());

    // An attributed text: a run with its own colour, font and centring, a
    // run with nothing of its own (drawn in the label's), and an attachment
    // standing below the baseline.
    Ref<UIFont> bigFont = UIFont::systemFont(30);
    auto centred = NSParagraphStyle::defaultStyle()->mutableStyleCopy();
    centred->setAlignment(NSTextAlignmentCenter);
    auto text = NSMutableAttributedString::with(
        NSString::from("21°"), NSDictionary::with({{NSForegroundColorAttributeName.c_str(), rgba(1, 0, 0, 0.5)},
                                                    {NSFontAttributeName.c_str(), bigFont},
                                                    {NSParagraphStyleAttributeName.c_str(), centred}}));
    // Appended without attributes, so this run has to show the label's blue, size 20 and right
    // alignment.
    text->append(NSAttributedString::with(NSString::from(" sunny")).get());
    Ref<NSTextAttachment> icon = NSTextAttachment::withImage(blankImage(24, 16, 2).get());
    icon->setBounds(CGRectMake(0, -3, 12, 8));
    text->append(NSAttributedString::withAttachment(icon.get()).get());
    send(label, sdk::setAttributedText, static_cast<NSAttributedString*>(text.get()));

    Json attributed = at(sim::dumpView(label.get()), {"attributedText"});
    // The three bytes at the end are U+FFFC in UTF-8, the object replacement character that stands
    // in the string for the attachment.
    EXPECT_EQ(at(attributed, {"string"}), Json("21° sunny\xEF\xBF\xBC"));
    const Json::Array& runs = at(attributed, {"runs"}).asArray();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(at(runs[0], {"range"}), parse("[0, 3]"));
    EXPECT_EQ(at(runs[0], {"text"}), Json("21°"));
    EXPECT_EQ(at(runs[0], {"foregroundColor"}), parse("[1, 0, 0, 0.5]"));
    EXPECT_EQ(at(runs[0], {"font"}), fontJson(bigFont.get()));
    EXPECT_EQ(at(runs[0], {"alignment"}), Json(1));
    EXPECT_EQ(at(runs[1], {"text"}), Json(" sunny"));
    EXPECT_EQ(at(runs[1], {"foregroundColor"}), parse("[0, 0, 1, 1]"));
    EXPECT_EQ(at(runs[1], {"font"}), fontJson(labelFont.get()));
    EXPECT_EQ(at(runs[1], {"alignment"}), Json(2));
    // "21°" has 3 characters and " sunny" 6, so the attachment starts at 9 with length 1. Ranges
    // do not count UTF-8 bytes: the degree sign takes two of those, which would give 10.
    EXPECT_EQ(at(runs[2], {"range"}), parse("[9, 1]"));
    EXPECT_EQ(at(runs[2], {"attachment", "bounds"}), parse("[0, -3, 12, 8]"));
    EXPECT_EQ(at(runs[2], {"attachment", "image", "width"}), Json(12));
    EXPECT_EQ(at(runs[2], {"attachment", "image", "height"}), Json(8));
    EXPECT_EQ(at(runs[2], {"attachment", "image", "scale"}), Json(2));
}

TEST(Dump, ALayerShowsItsShadowOffsetRasterisingAndMask) {
    Ref<UIView> view = UIView::create(CGRectMake(0, 0, 40, 20));
    // This is the view's own layer, so what is set on it below shows in the next dump of the view.
    Ref<CALayer> layer = send(view, sdk::layer);
    Json plain = at(sim::dumpView(view.get()), {"layer"});
    // An untouched layer still shows CALayer's default offset of 0, -3, although no shadow was
    // asked for.
    EXPECT_EQ(at(plain, {"shadowOffset"}), parse("[0, -3]"));
    EXPECT_EQ(at(plain, {"shouldRasterize"}), Json(false));
    EXPECT_EQ(at(plain, {"rasterizationScale"}), Json(1));
    EXPECT_TRUE(at(plain, {"mask"}).isNull());
    EXPECT_EQ(at(plain, {"hasMask"}), Json(false));

    send(layer, sdk::setShadowOffset, CGSizeMake(2, 5));
    send(layer, sdk::setShouldRasterize, true);
    send(layer, sdk::setRasterizationScale, 3.0);
    // A mask drawn into an image of its own, and one that is a plain layer.
    Ref<CALayer> mask = make<CALayer>();
    send(mask, sdk::setFrame, CGRectMake(4, 2, 30, 15));
    // The image is 60 by 30 pixels while the mask's frame is 30 by 15, so the dump can be seen to
    // report the size of the contents and not that of the frame.
    send(mask, sdk::setContents, static_cast<id>(CGImage::createBlank(60, 30).get()));
    send(layer, sdk::setMask, mask.get());
    Json styled = at(sim::dumpView(view.get()), {"layer"});
    EXPECT_EQ(at(styled, {"shadowOffset"}), parse("[2, 5]"));
    EXPECT_EQ(at(styled, {"shouldRasterize"}), Json(true));
    EXPECT_EQ(at(styled, {"rasterizationScale"}), Json(3));
    EXPECT_EQ(at(styled, {"hasMask"}), Json(true));
    // The whole object is compared, so the mask's frame and contents are all it may hold.
    EXPECT_EQ(at(styled, {"mask"}), parse(R"({"frame": [4, 2, 30, 15], "contents": {"width": 60, "height": 30}})"));

    // Only the contents go; the mask itself stays on the layer, and the dump must show it with a
    // null in their place.
    send(mask, sdk::setContents, static_cast<id>(nullptr));
    EXPECT_TRUE(at(sim::dumpView(view.get()), {"layer", "mask", "contents"}).isNull());
}

TEST(Dump, ASliderShowsItsTintsAndThumbAndAViewItsRecognisers) {
    Ref<UISlider> slider = UIView::create<UISlider>(CGRectMake(0, 0, 200, 30));
    // Tints and thumb are present as null on a slider without them, whereas the list of
    // recognisers is left out altogether.
    Json untinted = sim::dumpView(slider.get());
    EXPECT_TRUE(at(untinted, {"minimumTrackTintColor"}).isNull());
    EXPECT_TRUE(at(untinted, {"thumbImage"}).isNull());
    EXPECT_EQ(untinted.find("gestureRecognizers"), nullptr);  // only where there are some

    send(slider, sdk::setMinimumTrackTintColor, rgba(1, 0, 0, 1).get());
    send(slider, sdk::setMaximumTrackTintColor, rgba(0, 1, 0, 0.25).get());
    // State 0 is the normal control state.
    send(slider, sdk::setThumbImageForState, blankImage(14, 14).get(), 0ul);
    Ref<UILongPressGestureRecognizer> press = make<UILongPressGestureRecognizer>();
    // 1.25, like the 0.25 above, is exact in binary, so the comparison with the parsed literal
    // needs no tolerance.
    press->setMinimumPressDuration(1.25);
    Ref<UIGestureRecognizer> plain = make<UIGestureRecognizer>();
    // Disabled to differ from the long press, so the dump has to read each recogniser's own flag.
    plain->setEnabled(false);
    send(slider, sdk::addGestureRecognizer, static_cast<UIGestureRecognizer*>(press.get()));
    send(slider, sdk::addGestureRecognizer, plain.get());

    Json node = sim::dumpView(slider.get());
    EXPECT_EQ(at(node, {"minimumTrackTintColor"}), parse("[1, 0, 0, 1]"));
    EXPECT_EQ(at(node, {"maximumTrackTintColor"}), parse("[0, 1, 0, 0.25]"));
    EXPECT_EQ(at(node, {"thumbImage"}), parse(R"({"width": 14, "height": 14, "scale": 1, "name": null})"));
    // The recognisers come in the order they were added, and only the long press has a
    // minimumPressDuration.
    EXPECT_EQ(at(node, {"gestureRecognizers"}),
              parse(R"([{"class": "UILongPressGestureRecognizer", "enabled": true, "minimumPressDuration": 1.25},
                        {"class": "UIGestureRecognizer", "enabled": false}])"));
}

// A getter that must not run: it would build a value of its own.
int builtByGetter = 0;
const Message<Ref<Object>()> qvl_probe{"qvl_probe"};
// Only the address serves, as the key of the associated object; the value is not read.
const char kProbeKey = 0;

TEST(Dump, AddedPropertiesAreReadWhereTheSetterLeavesThemWithoutTheGetter) {
    // The getter counts its runs and returns a text the dump must not show. The unary plus turns
    // the lambda into a plain function pointer.
    addMethod(UILabel::staticClass(), qvl_probe, +[](id, SEL) -> Ref<Object> {
        ++builtByGetter;
        return NSString::from("built");
    });
    // Only the first row can show a value: it has a key and an existing class. The second is a
    // setter without a key and must not appear as a property, and the third names a class that
    // does not exist and must do no harm.
    sim::AddedProperties added({{11, "UILabel", "qvl_probe", true, &kProbeKey},
                                {11, "UILabel", "setQvl_probe:", true, nullptr},
                                {11, "NoSuchHostClass", "qvl_missing", true, &kProbeKey}});
    Ref<UIView> holder = UIView::create();
    Ref<UILabel> label = UIView::create<UILabel>();
    send(holder, sdk::addSubview, static_cast<UIView*>(label.get()));

    Json tree = sim::dumpView(holder.get(), added);
    EXPECT_EQ(tree.find("addedProperties"), nullptr);  // a plain view carries none
    const Json& labelNode = at(tree, {"subviews"}).asArray().at(0);
    // Before anything is stored the property is listed as null. Had the dump called the getter,
    // "built" would stand here.
    EXPECT_EQ(at(labelNode, {"addedProperties"}), parse(R"({"qvl_probe": null})"));

    // Stored directly under the key the first row names, which takes the place of running a
    // setter.
    objc_setAssociatedObject(label.get(), &kProbeKey, NSValue::with(CGPointMake(3, 4)), AssociationPolicy::RetainNonatomic);
    // A point in an NSValue is dumped as its two coordinates.
    EXPECT_EQ(at(sim::dumpView(label.get(), added), {"addedProperties", "qvl_probe"}), parse("[3, 4]"));
    // Covers both dumps, with the value absent and with it stored.
    EXPECT_EQ(builtByGetter, 0);
}

TEST(Dump, TheCalendarPeersPageControllerShowsItsPriorityAnswer) {
    // Declared before the host, so the folder outlives it: locals are destroyed in reverse order.
    sim::root::TemporaryRoot root;
    sim::root::layOutDevice(root.path(), {});  // no module: the peer alone
    simhost::Host host(root.path());
    // Set before load(), so that the peer already counts as installed when the host loads.
    host.boot().calendarInstalled = true;
    host.load(true);
    // Kept in a variable, because the pointer found below leads into this array.
    Json controllers = sim::dumpObjects(host.controllers());
    const Json* calendar = nullptr;
    for (const Json& controller : controllers.asArray())
        if (at(controller, {"class"}) == Json("CFLSBDashBoardViewControllerBase")) calendar = &controller;
    // An ASSERT, since the next line dereferences the pointer, which stays null when no controller
    // of that class was dumped.
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(at(*calendar, {"presentationPriority"}), Json(2));
}

} // namespace
