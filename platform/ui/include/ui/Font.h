#pragma once

#include <string>

namespace ui {

// A font as a value: the system font of a size, weight and design. Cheap to copy; a font that
// is meant to be made once is a value kept by its owner.
class Font {
public:
    enum class Weight { regular, medium, semibold, heavy };
    enum class Design { standard, rounded };

    // Font.system(size:weight:design:)
    static constexpr Font system(double size, Weight weight = Weight::regular,
                                 Design design = Design::standard) {
        return Font(size, weight, design);
    }

    // The same font with digits of equal width.
    constexpr Font monospacedDigit() const {
        Font font = *this;
        font.monospacedDigits_ = true;
        return font;
    }
    // The same font in another weight.
    constexpr Font weight(Weight weight) const {
        Font font = *this;
        font.weight_ = weight;
        return font;
    }

    constexpr double size() const { return size_; }
    constexpr Weight weight() const { return weight_; }
    constexpr Design design() const { return design_; }
    constexpr bool hasMonospacedDigits() const { return monospacedDigits_; }

    // "system 24 semibold rounded", "system 16 regular monospacedDigit".
    std::string description() const;

    bool operator==(const Font&) const = default;

private:
    constexpr Font(double size, Weight weight, Design design)
        : size_(size)
        , weight_(weight)
        , design_(design) {}

    double size_;
    Weight weight_;
    Design design_;
    bool monospacedDigits_ = false;
};

std::string name(Font::Weight weight);
std::string name(Font::Design design);

} // namespace ui
