#pragma once
// CIFilter: a named filter whose parameters are set and read by key, and
// whose `outputImage` is a new recipe over its current inputs. The filters
// known here are CIColorControls, CIGaussianBlur, CIConstantColorGenerator
// and CIColorDodgeBlendMode; `filterWithName:` answers nil for any other
// name. A filter starts with its parameters at their defaults.

#include "foundation/NSString.h"
#include "objc/Runtime.h"

#include <map>
#include <string>

class CIImage;

inline constexpr NSStringConstant kCIInputImageKey{"inputImage"};
inline constexpr NSStringConstant kCIInputBackgroundImageKey{"inputBackgroundImage"};
inline constexpr NSStringConstant kCIInputRadiusKey{"inputRadius"};
inline constexpr NSStringConstant kCIInputSaturationKey{"inputSaturation"};
inline constexpr NSStringConstant kCIInputBrightnessKey{"inputBrightness"};
inline constexpr NSStringConstant kCIInputContrastKey{"inputContrast"};
inline constexpr NSStringConstant kCIInputColorKey{"inputColor"};
inline constexpr NSStringConstant kCIOutputImageKey{"outputImage"};

namespace coreimage {
struct FilterKind;
}

class CIFilter final : public objc::Object {
public:
    static objc::Class* staticClass();
    static objc::Ref<CIFilter> withName(const std::string& name);

    const std::string& name() const { return name_; }
    // An unknown key is logged and ignored (the platform would raise).
    void setValue(objc::Object* value, const std::string& key);
    // A parameter, or `outputImage`; null for an unknown key.
    objc::Ref<objc::Object> value(const std::string& key) const;
    void setDefaults();
    // Null, with a log line, while an input image is missing or is not an
    // image.
    objc::Ref<CIImage> outputImage() const;

    CIFilter() = default;

private:
    const coreimage::FilterKind* kind_ = nullptr;
    std::string name_;
    std::map<std::string, objc::Ref<objc::Object>> values_;
};
