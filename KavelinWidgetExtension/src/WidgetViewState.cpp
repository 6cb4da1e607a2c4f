/*
 * Gives each widget view state a fixed name; a value outside the three enumerators yields unknown.
 */
#include "widget/WidgetViewState.h"

namespace widget {

std::string_view name(WidgetViewState state) {
    switch (state) {
    case WidgetViewState::placeholder:
        return "placeholder";
    case WidgetViewState::empty:
        return "empty";
    case WidgetViewState::normal:
        return "normal";
    }
    return "unknown";
}

} // namespace widget
