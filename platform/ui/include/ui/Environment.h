#pragma once

#include <any>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ui {

class Environment;

// A value a view's body may read about where it is shown. The layer that owns a value declares
// its key (widgetkit the widget family, the drawing the space it draws in); the framework knows
// none of them. A key is a constant whose address is its identity:
//
//     inline constexpr ui::EnvironmentKey<WidgetFamily> widgetFamilyKey{"widgetFamily", systemSmall};
template <class Value> struct EnvironmentKey {
    std::string_view name;
    Value defaultValue;
    // Called when the value is set, for a key whose value decides others (a widget family
    // decides the size the drawing uses): setting it sets them, so they can never disagree.
    void (*onSet)(Environment&, const Value&) = nullptr;
};

// The values set by whoever asks for a view's body (the widget host, the complication server, a
// test); a key that is not set reads as its default.
class Environment {
public:
    template <class Value> Value operator[](const EnvironmentKey<Value>& key) const {
        if (const std::any* value = find(&key))
            return std::any_cast<const Value&>(*value);
        return key.defaultValue;
    }

    template <class Value>
    Environment& set(const EnvironmentKey<Value>& key, std::type_identity_t<Value> value) {
        store(&key, std::any(value));
        if (key.onSet)
            key.onSet(*this, value);
        return *this;
    }

    // A copy with one value set.
    template <class Value>
    Environment with(const EnvironmentKey<Value>& key, std::type_identity_t<Value> value) const {
        Environment copy = *this;
        copy.set(key, std::move(value));
        return copy;
    }

private:
    const std::any* find(const void* key) const;
    void store(const void* key, std::any value);

    std::vector<std::pair<const void*, std::any>> values_;
};

} // namespace ui
