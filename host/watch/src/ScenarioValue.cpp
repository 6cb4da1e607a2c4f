#include "ScenarioValue.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace watchhost {

using foundation::Value;

namespace {

std::optional<foundation::Data> base64Decode(const std::string& text) {
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    foundation::Data bytes;
    unsigned buffer = 0;
    int bits = 0;
    std::size_t padding = 0;
    for (char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0)
            return std::nullopt; // data after padding
        const int value = sextet(c);
        if (value < 0)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    if (padding > 2 || (text.size() % 4) != 0)
        return std::nullopt;
    return bytes;
}

// Deeper values are refused rather than walked, so a crafted scenario cannot exhaust the stack
// here or in the layers that take the value on; the property-list decoder keeps the same limit.
constexpr std::size_t maximumDepth = 512;

// Where in the value the conversion is: one step per level, a key or an index. The path is
// written out only for an error, so that a deep value with long keys costs no more than its
// size: a text per level would repeat every key above it.
struct PathStep {
    const std::string* key = nullptr;
    std::size_t index = 0;
};

std::string pathText(const std::vector<PathStep>& path) {
    std::string text = "value";
    for (const auto& step : path)
        text += step.key ? "." + *step.key : "[" + std::to_string(step.index) + "]";
    return text;
}

std::optional<Value> convert(const nlohmann::json& json, std::vector<PathStep>& path, std::string& error) {
    using Type = nlohmann::json::value_t;
    if ((json.is_array() || json.is_object()) && path.size() >= maximumDepth) {
        error = pathText(path) + ": nested more than " + std::to_string(maximumDepth) + " levels deep";
        return std::nullopt;
    }
    switch (json.type()) {
    case Type::string:
        return Value(json.get<std::string>());
    case Type::boolean:
        return Value(json.get<bool>());
    case Type::number_integer:
        return Value(json.get<std::int64_t>());
    case Type::number_unsigned:
        return Value(json.get<std::uint64_t>());
    case Type::number_float:
        return Value(json.get<double>());
    case Type::array: {
        foundation::Array array;
        for (std::size_t i = 0; i < json.size(); ++i) {
            path.push_back({nullptr, i});
            auto item = convert(json[i], path, error);
            path.pop_back();
            if (!item)
                return std::nullopt;
            array.push_back(std::move(*item));
        }
        return Value(std::move(array));
    }
    case Type::object: {
        if (json.size() == 1 && json.contains("$date")) {
            const auto& text = json["$date"];
            std::optional<foundation::Date> date;
            if (text.is_string())
                date = foundation::dateFromISO8601(text.get<std::string>());
            if (!date) {
                error = pathText(path) + ": \"$date\" must be a text of the form 2026-12-16T09:30:00Z";
                return std::nullopt;
            }
            return Value(*date);
        }
        if (json.size() == 1 && json.contains("$data")) {
            const auto& text = json["$data"];
            std::optional<foundation::Data> bytes;
            if (text.is_string())
                bytes = base64Decode(text.get<std::string>());
            if (!bytes) {
                error = pathText(path) + ": \"$data\" must be a base64 text";
                return std::nullopt;
            }
            return Value(std::move(*bytes));
        }
        foundation::Dictionary dictionary;
        for (const auto& [key, item] : json.get_ref<const nlohmann::json::object_t&>()) {
            path.push_back({&key, 0});
            auto converted = convert(item, path, error);
            path.pop_back();
            if (!converted)
                return std::nullopt;
            dictionary.emplace(key, std::move(*converted));
        }
        return Value(std::move(dictionary));
    }
    default:
        error = pathText(path) + ": null has no property-list form";
        return std::nullopt;
    }
}

// The document as the parser builds it, refusing a number that underflows a double.
class UnderflowRefusingParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    using json_sax_dom_parser::json_sax_dom_parser;

    bool number_float(double value, const std::string& text) {
        if (underflows(value, text))
            throw nlohmann::json::out_of_range::create(406, "number underflow parsing '" + text + "'",
                                                       nullptr);
        return json_sax_dom_parser::number_float(value, text);
    }

private:
    // Written with a digit other than 0 before any exponent, yet zero or subnormal as a double.
    static bool underflows(double value, const std::string& text) {
        if (std::fpclassify(value) != FP_ZERO && std::fpclassify(value) != FP_SUBNORMAL)
            return false;
        for (const char c : text) {
            if (c == 'e' || c == 'E')
                break;
            if (c >= '1' && c <= '9')
                return true;
        }
        return false;
    }
};

} // namespace

nlohmann::json parseScenario(std::string_view text) {
    nlohmann::json result;
    UnderflowRefusingParser parser(result);
    nlohmann::json::sax_parse(text, &parser);
    return result;
}

std::optional<Value> valueFromJson(const nlohmann::json& json, std::string& error) {
    std::vector<PathStep> path;
    return convert(json, path, error);
}

} // namespace watchhost
