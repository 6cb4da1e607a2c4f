/*
 * Turns a font into a one-line description for outlines, such as "system 16 regular". The design
 * is added only when it is not standard, and "monospacedDigit" only when monospaced digits are
 * set.
 */
#include "ui/Font.h"

#include "ui/OutlineWriter.h"

namespace ui {

std::string name(Font::Weight weight) {
    switch (weight) {
    case Font::Weight::regular:
        return "regular";
    case Font::Weight::medium:
        return "medium";
    case Font::Weight::semibold:
        return "semibold";
    case Font::Weight::heavy:
        return "heavy";
    }
    return "unknown";
}

std::string name(Font::Design design) {
    switch (design) {
    case Font::Design::standard:
        // The standard design is named "default", but description() never prints it, since it
        // skips the standard design.
        return "default";
    case Font::Design::rounded:
        return "rounded";
    }
    return "unknown";
}

std::string Font::description() const {
    std::string text = "system " + outlining::number(size_) + " " + name(weight_);
    if (design_ != Design::standard)
        text += " " + name(design_);
    if (monospacedDigits_)
        text += " monospacedDigit";
    return text;
}

} // namespace ui
