#include "ui/Color.h"

#include "Format.h"
#include "ui/Resources.h"

#include <algorithm>

namespace ui {

Color::Color(std::string name)
    : Color(std::move(name), foundation::Bundle::main()) {}

Color::Color(std::string name, const foundation::Bundle& bundle)
    : name_(std::move(name))
    , components_(uikit::UIColor::systemBlue())
    , asset_(true)
    , missing_(true) {
    if (auto found = Resources::shared().color(name_, bundle)) {
        components_ = *found;
        missing_ = false;
    }
}

Color Color::white() {
    return Color("white", uikit::UIColor::white(), false, false);
}
Color Color::clear() {
    return Color("clear", uikit::UIColor::clear(), false, false);
}
Color Color::blue() {
    return Color("blue", uikit::UIColor::systemBlue(), false, false);
}

Color Color::opacity(double opacity) const {
    Color color = *this;
    // Not a number counts as fully transparent, like any value below 0.
    color.opacity_ *= opacity >= 0 ? std::min(opacity, 1.0) : 0.0;
    return color;
}

uikit::UIColor Color::resolved() const {
    return components_.withAlphaComponent(components_.alpha() * opacity_);
}

std::string Color::description() const {
    std::string text =
        asset_ ? "Color(" + detail::quotedText(name_) + (missing_ ? ", missing)" : ")") : "Color." + name_;
    if (opacity_ != 1)
        text += ".opacity(" + detail::formatNumber(opacity_) + ")";
    return text;
}

} // namespace ui
