/*
 * Implements named image filters on a table that gives each one its parameter keys, defaults and a
 * builder for its output. Looking up a name ties a new filter to its table entry and fills in the
 * defaults; callers then set values by key, and keys outside the entry are refused. Asking for the
 * output runs the builder, which reads the current values back from the filter and puts them in a
 * recipe. No pixels are computed here, and one filter's output image can serve as another's input.
 */
#include "coreimage/CIFilter.h"

#include "coreimage/CIColor.h"
#include "coreimage/CIImage.h"
#include "coreimage/ColorFilters.h"
#include "coreimage/CoreImageMessages.h"
#include "coreimage/GaussianBlur.h"
#include "coreimage/Sources.h"
#include "foundation/NSNumber.h"
#include "objc/Log.h"

#include <functional>
#include <vector>

namespace coreimage {

// A filter's parameters with their defaults, and how its output is built.
struct FilterKind {
    struct Parameter {
        const char* key;
        std::function<objc::Ref<objc::Object>()> makeDefault;  // empty: no default (an image input)
    };
    const char* name;
    std::vector<Parameter> parameters;
    // Returns null when an input it needs is missing or of the wrong type.
    std::function<RecipeRef(const CIFilter&)> build;
};

namespace {

// Wraps the value in a factory, so a new NSNumber is made each time defaults are applied and
// filters do not share one.
std::function<objc::Ref<objc::Object>()> number(double value) {
    return [value] { return objc::Ref<objc::Object>(NSNumber::withDouble(value)); };
}

// A missing value and one of the wrong type are logged differently, but both give null, on which
// the builders give up their output.
RecipeRef imageInput(const CIFilter& filter, const std::string& key) {
    auto value = filter.value(key);
    if (!value) {
        objc::platformLog("CIFilter " + filter.name() + ": no " + key + ", so no output image");
        return nullptr;
    }
    auto* image = dynamic_cast<CIImage*>(value.get());
    if (!image) {
        objc::platformLog("CIFilter " + filter.name() + ": " + key + " is not an image, so no output image");
        return nullptr;
    }
    return image->recipe();
}

double numberInput(const CIFilter& filter, const std::string& key) { return foundation::doubleOf(filter.value(key)); }

const std::vector<FilterKind>& filterKinds() {
    // Filters keep pointers to these entries, so the table must stay unchanged and alive for as
    // long as any filter exists; being static and const, it does.
    static const std::vector<FilterKind> kinds = {
        {"CIColorControls",
         {{"inputImage", {}}, {"inputSaturation", number(1)}, {"inputBrightness", number(0)}, {"inputContrast", number(1)}},
         [](const CIFilter& f) -> RecipeRef {
             auto input = imageInput(f, "inputImage");
             if (!input) return nullptr;
             return std::make_shared<ColorControlsRecipe>(input, static_cast<float>(numberInput(f, "inputSaturation")),
                                                          static_cast<float>(numberInput(f, "inputBrightness")),
                                                          static_cast<float>(numberInput(f, "inputContrast")));
         }},
        {"CIGaussianBlur",
         {{"inputImage", {}}, {"inputRadius", number(10)}},
         [](const CIFilter& f) -> RecipeRef {
             auto input = imageInput(f, "inputImage");
             if (!input) return nullptr;
             return std::make_shared<GaussianBlurRecipe>(input, numberInput(f, "inputRadius"));
         }},
        {"CIConstantColorGenerator",
         {{"inputColor", [] { return objc::Ref<objc::Object>(CIColor::make(0, 0, 0, 1)); }}},
         [](const CIFilter& f) -> RecipeRef {
             // The temporary reference ends with this statement; the raw pointer stays valid
             // because the filter's own values still hold the colour, provided it is not replaced
             // meanwhile.
             auto* color = dynamic_cast<CIColor*>(f.value("inputColor").get());
             if (!color) {
                 objc::platformLog("CIFilter CIConstantColorGenerator: inputColor is not a colour, so no output image");
                 return nullptr;
             }
             return std::make_shared<ConstantColorRecipe>(color->red(), color->green(), color->blue(), color->alpha());
         }},
        {"CIColorDodgeBlendMode",
         {{"inputImage", {}}, {"inputBackgroundImage", {}}},
         [](const CIFilter& f) -> RecipeRef {
             // Both inputs are fetched before either is tested, so a filter lacking both logs
             // both.
             auto source = imageInput(f, "inputImage");
             auto backdrop = imageInput(f, "inputBackgroundImage");
             if (!source || !backdrop) return nullptr;
             return std::make_shared<ColorDodgeRecipe>(source, backdrop);
         }},
    };
    return kinds;
}

const FilterKind::Parameter* findParameter(const FilterKind& kind, const std::string& key) {
    for (const auto& p : kind.parameters)
        if (key == p.key) return &p;
    return nullptr;
}

objc::Ref<CIFilter> filterWithName(objc::id, objc::SEL, NSString* name) { return CIFilter::withName(stringText(name)); }
void setValueImp(objc::id self, objc::SEL, objc::id value, NSString* key) { static_cast<CIFilter*>(self)->setValue(value, stringText(key)); }
objc::Ref<objc::Object> valueImp(objc::id self, objc::SEL, NSString* key) { return static_cast<CIFilter*>(self)->value(stringText(key)); }
void setDefaultsImp(objc::id self, objc::SEL) { static_cast<CIFilter*>(self)->setDefaults(); }
objc::Ref<CIImage> outputImageImp(objc::id self, objc::SEL) { return static_cast<CIFilter*>(self)->outputImage(); }

} // namespace
} // namespace coreimage

objc::Class* CIFilter::staticClass() {
    using namespace coreimage;
    static objc::Class* cls = objc::defineClass<CIFilter>("CIFilter", objc::Object::staticClass(), [](objc::Class* c) {
        objc::addMethod(c->metaclass(), sdk::filterWithName, &filterWithName);
        objc::addMethod(c, sdk::setValueForKey, &setValueImp);
        objc::addMethod(c, sdk::valueForKey, &valueImp);
        objc::addMethod(c, sdk::setDefaults, &setDefaultsImp);
        objc::addMethod(c, sdk::outputImage, &outputImageImp);
    });
    return cls;
}

objc::Ref<CIFilter> CIFilter::withName(const std::string& name) {
    for (const auto& kind : coreimage::filterKinds()) {
        if (name != kind.name) continue;
        auto filter = objc::make<CIFilter>();
        filter->kind_ = &kind;
        filter->name_ = kind.name;
        // Has to follow the assignment of kind_, without which setDefaults returns at once and the
        // filter starts with no values.
        filter->setDefaults();
        return filter;
    }
    objc::platformLog("CIFilter filterWithName: no filter is named \"" + name + "\"");
    return nullptr;
}

void CIFilter::setValue(objc::Object* value, const std::string& key) {
    // Checking the key here keeps values_ to the keys its table entry lists.
    if (!kind_ || !coreimage::findParameter(*kind_, key)) {
        objc::platformLog("CIFilter " + name() + " has no parameter \"" + key + "\"; the value is ignored");
        return;
    }
    // Null removes the entry, a default included; the default comes back only through setDefaults.
    if (value) values_[key] = objc::Ref<objc::Object>(value);
    else values_.erase(key);
}

objc::Ref<objc::Object> CIFilter::value(const std::string& key) const {
    // The output is computed rather than stored, so its key is answered before the lookup, and
    // reading it runs the builder.
    if (key == kCIOutputImageKey.c_str()) return outputImage();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : it->second;
}

void CIFilter::setDefaults() {
    if (!kind_) return;
    for (const auto& p : kind_->parameters) {
        // Parameters without a default are left alone: on a blur with radius 4 and an image set,
        // this puts the radius back to 10 and keeps the image.
        if (p.makeDefault) values_[p.key] = p.makeDefault();
    }
}

objc::Ref<CIImage> CIFilter::outputImage() const {
    if (!kind_) return nullptr;
    // Built afresh on each call from the values of that moment; nothing is cached, so a changed
    // parameter shows in the next output.
    return CIImage::withRecipe(kind_->build(*this));
}
