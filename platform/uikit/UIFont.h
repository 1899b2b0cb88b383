#pragma once
// UIFont: a face at a point size, over text::Font. The system font maps
// the platform's weights onto the installed system family (docs/graphics.md
// lists the mapping); fonts by name answer nil for a name no installed or
// registered face carries.

#include "objc/Runtime.h"
#include "text/Font.h"

#include <string_view>

inline constexpr double UIFontWeightUltraLight = -0.8;
inline constexpr double UIFontWeightThin = -0.6;
inline constexpr double UIFontWeightLight = -0.4;
inline constexpr double UIFontWeightRegular = 0.0;
inline constexpr double UIFontWeightMedium = 0.23;
inline constexpr double UIFontWeightSemibold = 0.3;
inline constexpr double UIFontWeightBold = 0.4;
inline constexpr double UIFontWeightHeavy = 0.56;
inline constexpr double UIFontWeightBlack = 0.62;

class UIFont : public objc::Object {
public:
    static objc::Class* staticClass();

    static objc::Ref<UIFont> systemFont(double pointSize, double weight = UIFontWeightRegular);
    // Null when no face has that name.
    static objc::Ref<UIFont> named(std::string_view name, double pointSize);
    static objc::Ref<UIFont> withFont(text::Font font);

    const text::Font& font() const { return *font_; }
    double pointSize() const { return font_->pointSize(); }
    objc::Ref<UIFont> withSize(double pointSize) const { return withFont(font_->withSize(pointSize)); }

    UIFont() = default;

private:
    std::optional<text::Font> font_;
};
