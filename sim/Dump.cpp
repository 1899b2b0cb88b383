/*
 * Turns views, plain objects and posted notifications into JSON. dumpView recurses through the
 * subviews: it reads the standard fields by sending messages, takes the remaining state from the
 * instance variables through propsOf, and adds the values of AddedProperties. dumpObjects does the
 * same for objects outside a view tree, without the standard fields. All of them rely on dumpValue
 * to convert a single object. AddedProperties looks up its classes when it is built, so a class
 * must be registered by then for its properties to show.
 */
#include "sim/Dump.h"

#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/NSValue.h"
#include "simhost/media/MediaMessages.h"
#include "simhost/springboard/SpringboardMessages.h"
#include "uikit/NSAttributedString.h"
#include "uikit/UIFont.h"
#include "uikit/UIGestureRecognizer.h"
#include "uikit/UIImage.h"
#include "uikit/UIKitMessages.h"

namespace sim {

namespace {

// Sends only when the receiver answers the message with exactly its
// signature: a class may answer a selector of the same name with other
// types (a `text` that is not a string), and the dump must not stop there.
template <class F>
bool answers(objc::Object* obj, const objc::Message<F>& message) {
    // A null receiver answers nothing, so callers may ask before checking the pointer.
    if (!obj) return false;
    objc::Method* method = obj->isa()->lookup(message.sel());
    // Both the name and the types must agree, since send reads the result as the type the message
    // declares.
    return method && method->signature == message.signature();
}

// Geometry becomes flat arrays in a fixed order: a rect at (10, 20) of size 100 by 50 gives [10,
// 20, 100, 50].
Json rectJson(CGRect r) { return Json::Array{r.origin.x, r.origin.y, r.size.width, r.size.height}; }
Json pointJson(CGPoint p) { return Json::Array{p.x, p.y}; }
Json sizeJson(CGSize s) { return Json::Array{s.width, s.height}; }
// The order is top, left, bottom, right, as in UIEdgeInsets itself, not the x, y, width, height of
// a rect.
Json insetsJson(UIEdgeInsets i) { return Json::Array{i.top, i.left, i.bottom, i.right}; }
Json transformJson(CGAffineTransform t) { return Json::Array{t.a, t.b, t.c, t.d, t.tx, t.ty}; }

// No colour gives null, which keeps it apart from a clear colour: that one still gives four
// numbers, with an alpha of 0.
Json colourJson(const UIColor* colour) {
    if (!colour) return nullptr;
    return Json::Array{colour->red(), colour->green(), colour->blue(), colour->alpha()};
}
Json colourJson(const CGColor* colour) {
    if (!colour) return nullptr;
    const auto& c = colour->rgba();
    return Json::Array{c[0], c[1], c[2], c[3]};
}

// In UIKit the size is in points, so the scale is needed to get pixels: a 40 pixel wide bitmap at
// scale 2 has a width of 20.
Json imageJson(const UIImage* image) {
    if (!image) return nullptr;
    CGSize size = image->size();
    Json out = Json::object();
    out.set("width", size.width);
    out.set("height", size.height);
    out.set("scale", image->scale());
    // An image without a name shows null rather than an empty string.
    out.set("name", image->name().empty() ? Json() : Json(image->name()));
    return out;
}

// A layer's contents: a bitmap's pixel size, an image as images are shown.
Json contentsJson(objc::Object* contents) {
    // The two kinds differ in unit as well as in keys: a bitmap has no scale or name to show.
    if (auto* bitmap = dynamic_cast<CGImage*>(contents)) {
        Json out = Json::object();
        out.set("width", bitmap->width());
        out.set("height", bitmap->height());
        return out;
    }
    if (auto* image = dynamic_cast<UIImage*>(contents)) return imageJson(image);
    // Contents of another kind are shown by class name, so a reader can still tell them from a
    // layer with no contents.
    return contents ? Json(contents->isa()->name()) : Json();
}

Json fontJson(const UIFont* font) {
    if (!font) return nullptr;
    Json out = Json::object();
    out.set("name", font->font().postScriptName());
    out.set("size", font->pointSize());
    return out;
}

// The visitor names Json as its return type because std::visit needs one common type from all
// branches, and the helpers, the array and nullptr would otherwise differ.
Json boxedJson(const NSValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            // Chosen at compile time for each type the value can hold. A type without a branch
            // here comes out as null.
            if constexpr (std::is_same_v<T, CGPoint>) return pointJson(v);
            else if constexpr (std::is_same_v<T, CGSize>) return sizeJson(v);
            else if constexpr (std::is_same_v<T, CGRect>) return rectJson(v);
            else if constexpr (std::is_same_v<T, UIEdgeInsets>) return insetsJson(v);
            else if constexpr (std::is_same_v<T, CGAffineTransform>) return transformJson(v);
            else if constexpr (std::is_same_v<T, NSRange>) return Json::Array{v.location, v.length};
            else return nullptr;
        },
        value.boxed());
}

// An instance variable's value, when it is of a kind the dump shows.
std::optional<Json> scalarIvar(objc::Object* obj, const objc::Ivar& ivar) {
    // The address is untyped and the casts below are unchecked, so each read must come after the
    // matching type test.
    void* at = ivar.address(obj);
    // The pointer argument is never read: it is there to let the compiler deduce T, whose
    // signature is then compared with the ivar's.
    auto is = [&]<class T>(T*) { return ivar.type == objc::signatureOf<T()>(); };
    if (is((bool*)nullptr)) return Json(*static_cast<bool*>(at));
    if (is((int*)nullptr)) return Json(*static_cast<int*>(at));
    if (is((unsigned*)nullptr)) return Json(static_cast<double>(*static_cast<unsigned*>(at)));
    if (is((long*)nullptr)) return Json(*static_cast<long*>(at));
    if (is((unsigned long*)nullptr)) return Json(*static_cast<unsigned long*>(at));
    // A double holds whole numbers exactly up to 2^53, so a larger value may come out rounded.
    if (is((long long*)nullptr)) return Json(static_cast<double>(*static_cast<long long*>(at)));
    if (is((float*)nullptr)) return Json(static_cast<double>(*static_cast<float*>(at)));
    if (is((double*)nullptr)) return Json(*static_cast<double*>(at));
    if (is((std::string*)nullptr)) return Json(*static_cast<std::string*>(at));
    if (is((CGPoint*)nullptr)) return pointJson(*static_cast<CGPoint*>(at));
    if (is((CGSize*)nullptr)) return sizeJson(*static_cast<CGSize*>(at));
    if (is((CGRect*)nullptr)) return rectJson(*static_cast<CGRect*>(at));
    if (is((UIEdgeInsets*)nullptr)) return insetsJson(*static_cast<UIEdgeInsets*>(at));
    if (is((CGAffineTransform*)nullptr)) return transformJson(*static_cast<CGAffineTransform*>(at));
    // No value differs from a JSON null: propsOf leaves such an ivar out altogether.
    return std::nullopt;
}

// Every ivar of the object's classes, the most derived class first, each
// class's own in declaration order.
template <class Visit>
void forEachIvar(objc::Object* obj, Visit&& visit) {
    // Starts at the object's own class and climbs until there is no superclass. propsOf and
    // ivarHolding depend on this order to let the derived class win.
    for (objc::Class* cls = obj->isa(); cls; cls = cls->superclass())
        for (const objc::Ivar* ivar : cls->ownIvars()) visit(*ivar);
}

// The name under which `holder` keeps `node`, or empty.
std::string ivarHolding(objc::Object* holder, objc::Object* node) {
    // Compares by identity, not equality. The node must not be null, because an ivar that holds
    // nothing would then match.
    std::string found;
    if (!holder) return found;
    forEachIvar(holder, [&](const objc::Ivar& ivar) {
        // The walk cannot stop early, so the empty check keeps the first match. getObject is unset
        // for ivars that are not objects and has to be tested before the call.
        if (found.empty() && ivar.getObject && ivar.getObject(holder).get() == node) found = ivar.name;
    });
    return found;
}

// Looks one level down. A view deeper in the tree does not count, so propsOf still lists an ivar
// that holds it.
bool isDirectSubview(UIView* parent, objc::Object* candidate) {
    if (!parent || !candidate) return false;
    for (const auto& sub : parent->subviews())
        if (sub.get() == candidate) return true;
    return false;
}

// The ivars behind a view's standard fields (a label's `_font`, an image
// view's `_image`): the node shows them already.
bool showsAsStandardField(const std::string& name) {
    // Matched by exact name and applied to views alone: a plain object's `_text` stays in its
    // props.
    static const char* const names[] = {"_frame", "_bounds", "_alpha", "_hidden", "_transform", "_backgroundColor",
                                        "_layer", "_subviews", "_superview", "_text", "_textColor", "_font",
                                        "_image", "_tag"};
    for (const char* standard : names)
        if (name == standard) return true;
    return false;
}

// What a view's or object's classes keep beyond the standard fields. A
// view held as a direct subview is left out: it appears in the tree with
// the ivar's name.
Json propsOf(objc::Object* obj, UIView* asView) {
    // With a null asView nothing is held back, neither the standard names nor the views the object
    // holds.
    Json props = Json::object();
    forEachIvar(obj, [&](const objc::Ivar& ivar) {
        if (props.find(ivar.name)) return;  // a subclass's ivar hides its superclass's of the same name
        if (asView && showsAsStandardField(ivar.name)) return;
        if (ivar.getObject) {
            // The reference keeps the held object alive until its value has been written.
            objc::Ref<objc::Object> held = ivar.getObject(obj);
            if (isDirectSubview(asView, held.get())) return;
            // An object of no known kind is reduced to its class name here, so an ivar that points
            // back to its owner does not start a loop.
            props.set(ivar.name, dumpValue(held.get()));
        } else if (auto value = scalarIvar(obj, ivar)) {
            props.set(ivar.name, std::move(*value));
        }
    });
    return props;
}

// The controller whose view this is (its next responder), if any.
objc::Ref<objc::Object> owningController(UIView* view) {
    // In UIKit a controller's root view has the controller as next responder, while other views
    // have their superview, hence the class check on the result.
    if (!answers(view, sdk::nextResponder)) return nullptr;
    objc::Ref<objc::Object> next = objc::send(view, sdk::nextResponder);
    if (next && objc::isKindOf(next.get(), UIViewController::staticClass())) return next;
    return nullptr;
}

// The name the superview keeps the view under, else the name a controller
// of the view or of one of its ancestors keeps it under.
Json ivarNameOf(UIView* view) {
    // The parent is asked first, so a view kept by both its superview and a controller gets the
    // superview's name.
    objc::Ref<UIView> parent = objc::send(view, sdk::superview);
    std::string name = ivarHolding(parent.get(), view);
    // Begins at the view itself, so a controller's own root view can be named by that controller.
    // The climb is skipped when the superview has given a name.
    for (objc::Ref<UIView> at = view; name.empty() && at; at = objc::send(at.get(), sdk::superview)) {
        if (objc::Ref<objc::Object> controller = owningController(at.get())) {
            name = ivarHolding(controller.get(), view);
            // The nearest controller decides, even when it does not keep the view: the name is
            // then null and controllers further up are not asked.
            break;
        }
    }
    return name.empty() ? Json() : Json(name);
}

// Lists the records in the layer's order, and an animation that was recorded twice appears twice.
Json animationsJson(CALayer* layer) {
    Json list = Json::array();
    for (const uikit::AnimationRecord& record : layer->animationRecords()) {
        Json item = Json::object();
        item.set("kind", record.kind);
        item.set("duration", record.duration);
        item.set("delay", record.delay);
        item.set("options", record.options);
        item.set("damping", record.damping);
        item.set("velocity", record.velocity);
        Json keys = Json::array();
        for (const std::string& key : record.keys) keys.push(key);
        item.set("keys", std::move(keys));
        list.push(std::move(item));
    }
    return list;
}

// Where a mask layer sits in its layer's space, and the picture it masks
// with (a drawn mask keeps its drawing as its contents).
Json maskJson(CALayer* mask) {
    // No mask gives null, matching the `hasMask` flag that layerJson writes from the same
    // reference.
    if (!mask) return nullptr;
    Json out = Json::object();
    out.set("frame", rectJson(objc::send(mask, sdk::frame)));
    out.set("contents", contentsJson(objc::send(mask, sdk::contents).get()));
    return out;
}

Json layerJson(CALayer* layer) {
    Json out = Json::object();
    out.set("cornerRadius", objc::send(layer, sdk::cornerRadius));
    out.set("masksToBounds", objc::send(layer, sdk::masksToBounds));
    out.set("shadowColor", colourJson(objc::send(layer, sdk::layerShadowColor).get()));
    out.set("shadowRadius", objc::send(layer, sdk::shadowRadius));
    // Widening keeps the float's own rounding: an opacity set as 0.3 reads back as about
    // 0.30000001, so compare it with a tolerance.
    out.set("shadowOpacity", static_cast<double>(objc::send(layer, sdk::shadowOpacity)));
    objc::Ref<CALayer> mask = objc::send(layer, sdk::mask);
    out.set("hasMask", static_cast<bool>(mask));
    // animationsJson calls the layer directly, so a null layer must be caught here and gets an
    // empty list.
    out.set("animations", layer ? animationsJson(layer) : Json::array());
    out.set("shadowOffset", sizeJson(objc::send(layer, sdk::shadowOffset)));
    out.set("shouldRasterize", objc::send(layer, sdk::shouldRasterize));
    out.set("rasterizationScale", objc::send(layer, sdk::rasterizationScale));
    out.set("mask", maskJson(mask.get()));
    return out;
}

// A label's text as it is drawn: each run with its colour, font, paragraph
// alignment and attachment. A run without its own colour, font or
// paragraph style is drawn with the view's, so it shows the view's.
Json attributedTextJson(UIView* view, const NSAttributedString* text) {
    if (!text) return nullptr;
    // The view's defaults are read once, before the runs. Each is guarded, since the view may
    // answer attributedText without answering these, and then a run with no value of its own shows
    // null.
    objc::Ref<UIColor> viewColor = answers(view, sdk::textColor) ? objc::send(view, sdk::textColor) : nullptr;
    objc::Ref<UIFont> viewFont = answers(view, sdk::font) ? objc::send(view, sdk::font) : nullptr;
    Json viewAlignment = answers(view, sdk::textAlignment) ? Json(objc::send(view, sdk::textAlignment)) : Json();
    objc::Ref<NSString> whole = text->string();
    Json runs = Json::array();
    for (const NSAttributedString::Run& run : text->runs()) {
        const NSDictionary* attributes = run.attributes.get();
        // A run may have no attributes at all. The null returned here passes through the
        // dynamic_casts below as null, which leads to the view's value.
        auto attribute = [&](const NSStringConstant& name) { return attributes ? attributes->get(name.c_str()) : nullptr; };
        Json item = Json::object();
        // Location and length, not start and end: in "Hi you", a run over "you" has the range [3,
        // 3].
        item.set("range", Json::Array{run.range.location, run.range.length});
        item.set("text", dumpValue(objc::send(whole, sdk::substringWithRange, run.range).get()));
        auto* color = dynamic_cast<UIColor*>(attribute(NSForegroundColorAttributeName));
        // A value of an unexpected class fails the cast and is treated like a missing one.
        item.set("foregroundColor", colourJson(color ? color : viewColor.get()));
        auto* font = dynamic_cast<UIFont*>(attribute(NSFontAttributeName));
        item.set("font", fontJson(font ? font : viewFont.get()));
        auto* style = dynamic_cast<NSParagraphStyle*>(attribute(NSParagraphStyleAttributeName));
        // A paragraph style replaces the view's alignment even if it was set for another purpose,
        // because its own alignment value is what gets written.
        item.set("alignment", style ? Json(style->alignment()) : viewAlignment);
        if (auto* attachment = dynamic_cast<NSTextAttachment*>(attribute(NSAttachmentAttributeName))) {
            Json attached = Json::object();
            attached.set("bounds", rectJson(attachment->bounds()));
            attached.set("image", imageJson(attachment->image().get()));
            item.set("attachment", std::move(attached));
        } else {
            // Written as null so that the runs all have the same keys.
            item.set("attachment", nullptr);
        }
        runs.push(std::move(item));
    }
    Json out = Json::object();
    out.set("string", dumpValue(whole.get()));
    out.set("runs", std::move(runs));
    return out;
}

// The recognisers attached to a view: their kind and what a test may read
// of them.
Json gestureRecognizersJson(NSArray* recognizers) {
    // The array must not be null. dumpView checks that, and also that it is not empty, before
    // calling.
    Json list = Json::array();
    for (const auto& item : recognizers->items()) {
        Json recognizer = Json::object();
        recognizer.set("class", item->isa()->name());
        recognizer.set("enabled", objc::send(item.get(), sdk::isEnabled));
        // Recognisers that do not answer this, such as those with no press to time, have no such
        // key.
        if (answers(item.get(), sdk::minimumPressDuration))
            recognizer.set("minimumPressDuration", objc::send(item.get(), sdk::minimumPressDuration));
        list.push(std::move(recognizer));
    }
    return list;
}

// The transport row's controls, each with its type and group.
Json transportControlsJson(NSArray* controls) {
    // Null means the view returned no array, while an empty list means it returned one without
    // controls.
    if (!controls) return nullptr;
    Json list = Json::array();
    for (const auto& item : controls->items()) {
        Json control = Json::object();
        control.set("class", item->isa()->name());
        // A control that does not answer keeps its place in the list with null here, so positions
        // still match the row.
        control.set("type", answers(item.get(), media::msg::type) ? Json(objc::send(item.get(), media::msg::type)) : Json());
        control.set("group", answers(item.get(), media::msg::group) ? Json(objc::send(item.get(), media::msg::group)) : Json());
        list.push(std::move(control));
    }
    return list;
}

} // namespace

// Keeps the rows that were added by the module, have an association key and name a class that
// exists now. The other rows are dropped without notice.
AddedProperties::AddedProperties(const std::vector<InstalledRow>& rows) {
    for (const InstalledRow& row : rows)
        if (row.added && row.associationKey)
            if (objc::Class* cls = objc::objc_getClass(row.cls)) properties_.push_back({cls, row.selector, row.associationKey});
}

// Returns no value when the object belongs to none of the classes, and callers then omit the key.
// A property that applies but was not set is shown as null.
std::optional<Json> AddedProperties::of(objc::Object* obj) const {
    std::optional<Json> values;
    for (const Property& property : properties_) {
        // Instances of subclasses count too, as they inherit the added getter.
        if (!objc::isKindOf(obj, property.cls)) continue;
        if (!values) values = Json::object();
        values->set(property.getter, dumpValue(objc::objc_getAssociatedObject(obj, property.key).get()));
    }
    return values;
}

// The order of the tests matters where one class derives from another. In Foundation NSNumber is
// an NSValue, so numbers must be tried before boxed structs.
Json dumpValue(objc::Object* value) {
    if (!value) return nullptr;
    if (auto* number = dynamic_cast<NSNumber*>(value)) {
        // Keeps a boxed YES as true instead of 1. Other numbers go through double, so 42 stays 42
        // but integers beyond 2^53 may be rounded.
        if (number->kind() == NSNumber::Kind::Bool) return Json(number->boolValue());
        return Json(number->doubleValue());
    }
    if (auto* boxed = dynamic_cast<NSValue*>(value)) return boxedJson(*boxed);
    if (auto* string = dynamic_cast<NSString*>(value)) return Json(string->utf8());
    if (auto* colour = dynamic_cast<UIColor*>(value)) return colourJson(colour);
    if (auto* colour = dynamic_cast<CGColor*>(value)) return colourJson(colour);
    // Gives the length alone and leaves the content out of the dump.
    if (auto* data = dynamic_cast<NSData*>(value)) {
        Json out = Json::object();
        out.set("bytes", data->length());
        return out;
    }
    if (auto* dictionary = dynamic_cast<NSDictionary*>(value)) {
        Json out = Json::object();
        // Dictionaries and arrays are converted to any depth, so they must not contain themselves.
        for (const auto& [key, item] : dictionary->entries()) out.set(key, dumpValue(item.get()));
        return out;
    }
    if (auto* array = dynamic_cast<NSArray*>(value)) {
        Json out = Json::array();
        for (const auto& item : array->items()) out.push(dumpValue(item.get()));
        return out;
    }
    if (auto* image = dynamic_cast<UIImage*>(value)) return imageJson(image);
    if (auto* font = dynamic_cast<UIFont*>(value)) return fontJson(font);
    // Views end up here as well: a view met as a value gives its class name, and its details come
    // from dumpView.
    return Json(value->isa()->name());
}

Json dumpView(UIView* view, const AddedProperties& added) {
    if (!view) return nullptr;
    Json node = Json::object();
    node.set("class", view->isa()->name());
    // UIKit's frame is the box around the transformed view: a 100 by 40 view scaled by 0.5 has a
    // frame of 50 by 20 and keeps its bounds. Both are written for that reason.
    node.set("frame", rectJson(objc::send(view, sdk::frame)));
    node.set("bounds", rectJson(objc::send(view, sdk::bounds)));
    node.set("alpha", objc::send(view, sdk::alpha));
    node.set("hidden", objc::send(view, sdk::isHidden));
    node.set("transform", transformJson(objc::send(view, sdk::transform)));
    node.set("backgroundColor", colourJson(objc::send(view, sdk::backgroundColor).get()));
    node.set("layer", layerJson(objc::send(view, sdk::layer).get()));
    node.set("ivar", ivarNameOf(view));
    // From here on, a guarded key is missing when the class does not answer the message and null
    // when it answers with nothing. A plain view has no `text`, while a label without text has a
    // null one.
    if (answers(view, sdk::text)) node.set("text", dumpValue(objc::send(view, sdk::text).get()));
    if (answers(view, sdk::textColor)) node.set("textColor", colourJson(objc::send(view, sdk::textColor).get()));
    if (answers(view, sdk::font)) node.set("font", fontJson(objc::send(view, sdk::font).get()));
    if (answers(view, sdk::image)) node.set("image", imageJson(objc::send(view, sdk::image).get()));
    node.set("tag", objc::send(view, sdk::tag));
    // Passing the view a second time tells propsOf to skip the standard fields and the direct
    // subviews, which this node shows elsewhere.
    node.set("props", propsOf(view, view));
    if (answers(view, sdk::attributedText))
        node.set("attributedText", attributedTextJson(view, objc::send(view, sdk::attributedText).get()));
    if (answers(view, sdk::minimumTrackTintColor))
        node.set("minimumTrackTintColor", colourJson(objc::send(view, sdk::minimumTrackTintColor).get()));
    if (answers(view, sdk::maximumTrackTintColor))
        node.set("maximumTrackTintColor", colourJson(objc::send(view, sdk::maximumTrackTintColor).get()));
    if (answers(view, sdk::currentThumbImage))
        node.set("thumbImage", imageJson(objc::send(view, sdk::currentThumbImage).get()));
    if (answers(view, media::msg::availableTransportControls))
        node.set("availableTransportControls",
                 transportControlsJson(objc::send(view, media::msg::availableTransportControls).get()));
    objc::Ref<NSArray> recognizers = objc::send(view, sdk::gestureRecognizers);
    // Left out when there are none, unlike `subviews`, which is written even when empty.
    if (recognizers && recognizers->count() > 0) node.set("gestureRecognizers", gestureRecognizersJson(recognizers.get()));
    if (std::optional<Json> properties = added.of(view)) node.set("addedProperties", std::move(*properties));

    Json subviews = Json::array();
    objc::Ref<NSArray> children = objc::send(view, sdk::subviews);
    // Follows the order of the subviews array, which in UIKit runs from back to front. A child
    // that is not a UIView becomes null and so keeps its position.
    if (children)
        for (const auto& child : children->items()) subviews.push(dumpView(dynamic_cast<UIView*>(child.get()), added));
    node.set("subviews", std::move(subviews));
    return node;
}

Json dumpObjects(const std::vector<objc::Ref<objc::Object>>& objects, const AddedProperties& added) {
    Json list = Json::array();
    for (const auto& obj : objects) {
        // Null entries are skipped, so an index in the result need not match the index in the
        // input.
        if (!obj) continue;
        Json item = Json::object();
        item.set("class", obj->isa()->name());
        // No view is passed, so even a UIView in this list is dumped as a plain object, without
        // its subviews.
        item.set("props", propsOf(obj.get(), nullptr));
        // What the dashboard gets when it ranks a page's controller now.
        if (answers(obj.get(), springboard::msg::presentationPriority))
            item.set("presentationPriority", objc::send(obj.get(), springboard::msg::presentationPriority));
        if (std::optional<Json> properties = added.of(obj.get())) item.set("addedProperties", std::move(*properties));
        list.push(std::move(item));
    }
    return list;
}

// Keeps the order of the input and its repeats, so a notification posted twice gives two entries.
Json dumpPosted(const std::vector<simhost::PostedNotification>& posted) {
    Json list = Json::array();
    for (const auto& notification : posted) {
        Json item = Json::object();
        item.set("name", notification.name);
        // A notification without user info shows null here.
        item.set("userInfo", dumpValue(notification.userInfo.get()));
        list.push(std::move(item));
    }
    return list;
}

} // namespace sim
