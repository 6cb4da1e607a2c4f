#pragma once

#include <string_view>

namespace widget {

// What a widget entry shows: the app placeholder, the member's empty state or its values.
enum class WidgetViewState { placeholder, empty, normal };

std::string_view name(WidgetViewState state);

} // namespace widget
