#pragma once

#include "foundation/Bundle.h"
#include "uikit/UIColor.h"

#include <string>

namespace ui {

// A colour as a value. A named colour is looked up in the asset catalogue when it is made; one
// the catalogue lacks is drawn in the system blue, and says so in its description.
class Color {
public:
    // Color("Blue"): the colour asset of the main bundle, or of the given bundle.
    explicit Color(std::string name);
    Color(std::string name, const foundation::Bundle& bundle);

    static Color white();
    static Color clear();
    static Color blue();

    // The same colour with its alpha multiplied by opacity (0 to 1).
    Color opacity(double opacity) const;

    // The components to draw with, opacity applied.
    uikit::UIColor resolved() const;

    // The asset name of a named colour, else the system colour's name ("white").
    const std::string& name() const { return name_; }
    bool isAsset() const { return asset_; }
    // A named colour the asset catalogue lacks.
    bool isMissing() const { return missing_; }

    // Color("Blue"), Color("Blue", missing), Color.white, Color.white.opacity(0.5)
    std::string description() const;

    bool operator==(const Color&) const = default;

private:
    Color(std::string name, uikit::UIColor components, bool asset, bool missing)
        : name_(std::move(name))
        , components_(components)
        , asset_(asset)
        , missing_(missing) {}

    std::string name_;
    uikit::UIColor components_;
    bool asset_;
    bool missing_;
    double opacity_ = 1;
};

} // namespace ui
