#include "uikit/UIColor.h"

namespace uikit {

std::optional<UIColor> UIColor::named(std::string_view name) {
    return named(name, foundation::Bundle::main());
}

std::optional<UIColor> UIColor::named(std::string_view name, const foundation::Bundle& bundle) {
    const auto asset = bundle.colorAsset(name);
    if (!asset)
        return std::nullopt;
    return UIColor(asset->red, asset->green, asset->blue, asset->alpha);
}

} // namespace uikit
