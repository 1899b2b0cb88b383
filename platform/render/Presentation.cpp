#include "render/Presentation.h"

#include "render/TimingCurve.h"
#include "uikit/CALayer.h"
#include "uikit/UIView.h"
#include "uikit/UIViewAnimation.h"

#include <algorithm>
#include <variant>

using objc::Ref;

namespace render {

namespace {

// The progress is not clamped, so a spring's overshoot carries past the end value: from 0 to 10 at
// p = 1.1 gives 11.
double mix(double from, double to, double p) { return from + (to - from) * p; }
CGPoint mix(CGPoint from, CGPoint to, double p) { return {mix(from.x, to.x, p), mix(from.y, to.y, p)}; }
CGSize mix(CGSize from, CGSize to, double p) { return {mix(from.width, to.width, p), mix(from.height, to.height, p)}; }
CGRect mix(CGRect from, CGRect to, double p) { return {mix(from.origin, to.origin, p), mix(from.size, to.size, p)}; }
// Component by component: close to the platform for the translations and
// scales the lock screen animates; a rotation through a large angle
// passes through a slightly shrunken matrix.
CGAffineTransform mix(CGAffineTransform from, CGAffineTransform to, double p) {
    return {mix(from.a, to.a, p), mix(from.b, to.b, p), mix(from.c, to.c, p),
            mix(from.d, to.d, p), mix(from.tx, to.tx, p), mix(from.ty, to.ty, p)};
}

Rgba rgbaOf(const CGColor* color) {
    if (!color) return std::nullopt;
    return color->rgba();
}

// A nil end is the other end made transparent, so a colour fades in or out.
Rgba mix(Rgba from, Rgba to, double p) {
    // With both ends nil there is no colour to borrow, and the lines below would read an empty
    // optional. With one end set, nil to opaque red at p = 0.25 gives red with alpha 0.25.
    if (!from && !to) return std::nullopt;
    std::array<double, 4> a = from ? *from : std::array<double, 4>{(*to)[0], (*to)[1], (*to)[2], 0};
    // If `to` is nil then `from` was set, so `a` holds a real colour and the fade out keeps its
    // hue.
    std::array<double, 4> b = to ? *to : std::array<double, 4>{a[0], a[1], a[2], 0};
    return std::array<double, 4>{mix(a[0], b[0], p), mix(a[1], b[1], p), mix(a[2], b[2], p), mix(a[3], b[3], p)};
}

template <class T>
const T* fromValue(const uikit::AnimationRecord& record, const std::string& key) {
    // Null means either no entry for the key or an entry of another type. The pointer looks into
    // the record's own map, so it must not outlive the record.
    auto it = record.fromValues.find(key);
    return it == record.fromValues.end() ? nullptr : std::get_if<T>(&it->second);
}

// A missing start value, a null object and an object that is not a CGColor all count as a nil
// colour, which the colour mix treats as transparent.
Rgba colorFrom(const uikit::AnimationRecord& record, const std::string& key) {
    const Ref<objc::Object>* value = fromValue<Ref<objc::Object>>(record, key);
    return value ? rgbaOf(dynamic_cast<CGColor*>(value->get())) : std::nullopt;
}

// Interpolates one animated key of `record` at progress p.
void applyKey(LayerPresentation& shown, const uikit::AnimationRecord& record, const std::string& key, double p,
              const CALayer& model) {
    if (key == "frame") {
        // The frame moves and resizes: the centre follows the frame's
        // centre, the bounds its size.
        const CGRect* from = fromValue<CGRect>(record, key);
        if (!from) return;
        CGRect to = model.frame();
        CGRect now = mix(*from, to, p);
        shown.position.x += (now.origin.x + now.size.width / 2) - (to.origin.x + to.size.width / 2);
        shown.position.y += (now.origin.y + now.size.height / 2) - (to.origin.y + to.size.height / 2);
        shown.bounds.size.width += now.size.width - to.size.width;
        shown.bounds.size.height += now.size.height - to.size.height;
    } else if (key == "bounds") {
        if (const CGRect* from = fromValue<CGRect>(record, key)) shown.bounds.origin = mix(from->origin, shown.bounds.origin, p);
    } else if (key == "transform") {
        if (const auto* from = fromValue<CGAffineTransform>(record, key)) shown.transform = mix(*from, shown.transform, p);
    } else if (key == "alpha") {
        if (const double* from = fromValue<double>(record, key)) shown.opacity = mix(*from, shown.opacity, p);
    } else if (key == "cornerRadius") {
        if (const double* from = fromValue<double>(record, key)) shown.cornerRadius = mix(*from, shown.cornerRadius, p);
    } else if (key == "borderWidth") {
        if (const double* from = fromValue<double>(record, key)) shown.borderWidth = mix(*from, shown.borderWidth, p);
    } else if (key == "shadowOpacity") {
        if (const double* from = fromValue<double>(record, key)) shown.shadowOpacity = mix(*from, shown.shadowOpacity, p);
    } else if (key == "shadowRadius") {
        if (const double* from = fromValue<double>(record, key)) shown.shadowRadius = mix(*from, shown.shadowRadius, p);
    } else if (key == "shadowOffset") {
        if (const CGSize* from = fromValue<CGSize>(record, key)) shown.shadowOffset = mix(*from, shown.shadowOffset, p);
    } else if (key == "backgroundColor") {
        shown.backgroundColor = mix(colorFrom(record, key), shown.backgroundColor, p);
    } else if (key == "borderColor") {
        shown.borderColor = mix(colorFrom(record, key), shown.borderColor, p);
    } else if (key == "shadowColor") {
        shown.shadowColor = mix(colorFrom(record, key), shown.shadowColor, p);
    } else if (key == "contents") {
        const Ref<objc::Object>* from = fromValue<Ref<objc::Object>>(record, key);
        shown.dissolve = Dissolve{from ? *from : nullptr, std::nullopt, std::clamp(p, 0.0, 1.0), false};
    }
}

// Where a transition's picture goes in the bounds shown now: where it was
// taken when the bounds are those it was taken in, otherwise stretched with
// them, as the container's contents are.
CGRect placedPicture(const uikit::AnimationRecord& record, const CGRect& bounds) {
    const CGRect& from = record.pictureBounds;
    const CGRect& rect = record.pictureRect;
    double sx = from.size.width > 0 ? bounds.size.width / from.size.width : 1;
    double sy = from.size.height > 0 ? bounds.size.height / from.size.height : 1;
    return CGRectMake(bounds.origin.x + (rect.origin.x - from.origin.x) * sx, bounds.origin.y + (rect.origin.y - from.origin.y) * sy,
                      rect.size.width * sx, rect.size.height * sy);
}

bool dissolvesContainer(const uikit::AnimationRecord& record) {
    // A transition whose style is None does not count here; its keys are interpolated one by one
    // like those of other records.
    return record.kind == "transition" &&
           (record.options & UIViewAnimationOptionTransitionMask) != UIViewAnimationOptionTransitionNone;
}

} // namespace

LayerPresentation presentationOf(CALayer* layer, std::optional<double> time) {
    LayerPresentation shown;
    shown.bounds = layer->bounds();
    shown.position = layer->position();
    shown.anchorPoint = layer->anchorPoint();
    shown.transform = layer->affineTransform();
    shown.opacity = layer->opacity();
    shown.hidden = layer->isHidden();
    shown.backgroundColor = rgbaOf(layer->backgroundColor());
    shown.cornerRadius = layer->cornerRadius();
    shown.masksToBounds = layer->masksToBounds();
    shown.borderWidth = layer->borderWidth();
    shown.borderColor = rgbaOf(layer->borderColor());
    shown.shadowColor = rgbaOf(layer->shadowColor());
    shown.shadowOpacity = layer->shadowOpacity();
    shown.shadowRadius = layer->shadowRadius();
    shown.shadowOffset = layer->shadowOffset();
    if (!time) return shown;

    for (const uikit::AnimationRecord& record : layer->animationRecords()) {
        std::optional<double> progress = recordProgress(record, *time);
        if (!progress) continue;
        if (dissolvesContainer(record)) {
            // Every transition style is drawn as a cross dissolve of the
            // container; its own properties change with the content. The
            // old side is its old contents when they changed (an image
            // view's image, laid out by its content mode), else the picture
            // of the container taken when the transition began.
            Dissolve dissolve{record.pictureBefore, std::nullopt, std::clamp(*progress, 0.0, 1.0), true};
            if (dissolve.oldContents) dissolve.oldRect = placedPicture(record, shown.bounds);
            auto old = record.fromValues.find("contents");
            if (old != record.fromValues.end())
                if (const auto* object = std::get_if<Ref<objc::Object>>(&old->second))
                    dissolve.oldContents = *object, dissolve.oldRect.reset();
            shown.dissolve = std::move(dissolve);
            continue;
        }
        for (const std::string& key : record.keys) applyKey(shown, record, key, *progress, *layer);
    }
    return shown;
}

} // namespace render
