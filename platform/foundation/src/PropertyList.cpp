#include "foundation/PropertyList.h"

#include "BinaryPropertyList.h"
#include "XmlPropertyList.h"

#include "foundation/ISO8601.h"

#include <plist/plist.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace foundation {

namespace {

// Deeper trees are refused rather than risking the stack on hostile input.
constexpr int maximumDepth = 512;

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

struct MallocDeleter {
    void operator()(void* p) const { std::free(p); }
};
using MallocString = std::unique_ptr<char, MallocDeleter>;

void appendBigEndian(std::vector<char>& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// libplist's public interface can make neither a 16-byte unsigned integer nor a date with the
// full precision and range of the platform's 64-bit float, but its binary reader keeps both.
// So such nodes are made by reading a one-object binary property list.
plist_t nodeFromSingleObject(std::uint8_t marker, std::uint64_t high, std::uint64_t low, int width) {
    std::vector<char> bytes = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    bytes.push_back(static_cast<char>(marker));
    if (width == 16)
        appendBigEndian(bytes, high, 8);
    appendBigEndian(bytes, low, 8);
    const auto offsetTable = bytes.size();
    bytes.push_back(8); // the object's offset
    bytes.insert(bytes.end(), 6, 0);
    bytes.push_back(1); // offset size
    bytes.push_back(1); // object reference size
    appendBigEndian(bytes, 1, 8);
    appendBigEndian(bytes, 0, 8);
    appendBigEndian(bytes, offsetTable, 8);
    plist_t node = nullptr;
    plist_from_bin(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &node);
    return node;
}

// XML dates are texts of whole seconds; libplist would round a fraction up, into the next year on
// the last second of 9999.
plist_t newDate(Date date) {
    const double seconds = std::floor(date.timeIntervalSinceReferenceDate());
    if (plist_t node = nodeFromSingleObject(0x33, 0, std::bit_cast<std::uint64_t>(seconds), 8))
        return node;
    const auto whole = static_cast<std::int32_t>(std::trunc(seconds));
    return plist_new_date(whole, static_cast<std::int32_t>(std::lround((seconds - whole) * 1e6)));
}

plist_t newUnsigned(std::uint64_t value) {
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        if (plist_t node = nodeFromSingleObject(0x14, 0, value, 16))
            return node;
    }
    return plist_new_uint(value);
}

plist_t toNode(const Value& value) {
    switch (value.type()) {
    case Value::Type::string:
        return plist_new_string(value.string()->c_str());
    case Value::Type::integer:
        return plist_new_uint(static_cast<std::uint64_t>(*value.exactInteger<std::int64_t>()));
    case Value::Type::unsignedInteger:
        return newUnsigned(*value.exactInteger<std::uint64_t>());
    case Value::Type::real:
        return plist_new_real(*value.real());
    case Value::Type::boolean:
        return plist_new_bool(*value.boolean() ? 1 : 0);
    case Value::Type::date:
        return newDate(*value.date());
    case Value::Type::data: {
        const auto& bytes = *value.data();
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case Value::Type::array: {
        plist_t node = plist_new_array();
        for (const auto& item : *value.array())
            plist_array_append_item(node, toNode(item));
        return node;
    }
    case Value::Type::dictionary: {
        plist_t node = plist_new_dict();
        for (const auto& [key, item] : *value.dictionary())
            plist_dict_set_item(node, key.c_str(), toNode(item));
        return node;
    }
    }
    return plist_new_string("");
}

// A date node's value. libplist hands dates out only as whole seconds in 32 bits and
// microseconds, which would cut dates before 1933 or after 2069 and lose precision; its binary writer
// keeps the exact 64-bit float, so the node is read back through it.
Date dateFromNode(plist_t node) {
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node, &raw, &length);
    std::unique_ptr<char, void (*)(char*)> bytes(raw, plist_to_bin_free);
    constexpr std::uint32_t markerOffset = 8;
    if (raw && length >= markerOffset + 9 && static_cast<std::uint8_t>(raw[markerOffset]) == 0x33) {
        std::uint64_t bits = 0;
        for (std::uint32_t i = 0; i < 8; ++i)
            bits = (bits << 8) | static_cast<std::uint8_t>(raw[markerOffset + 1 + i]);
        return Date::fromTimeIntervalSinceReferenceDate(std::bit_cast<double>(bits));
    }
    std::int32_t seconds = 0;
    std::int32_t micros = 0;
    plist_get_date_val(node, &seconds, &micros);
    return Date::fromTimeIntervalSinceReferenceDate(seconds + micros / 1e6);
}

Value integerFromNode(plist_t node) {
    std::uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    // An 8-byte integer is signed; only a 16-byte one (which compares unequal to a fresh
    // 8-byte node of the same bits) holds an unsigned value beyond the signed range.
    PlistPtr probe(plist_new_uint(raw));
    if (plist_compare_node_value(node, probe.get()))
        return Value(static_cast<std::int64_t>(raw));
    return Value(raw);
}

std::optional<Value> fromNode(plist_t node, int depth, std::string& error) {
    if (depth > maximumDepth) {
        error = "property list nested too deeply";
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return Value(flag != 0);
    }
    case PLIST_UINT:
        return integerFromNode(node);
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return Value(number);
    }
    case PLIST_STRING: {
        // By pointer and length: plist_get_string_val asserts on text with a NUL inside.
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        std::string decoded = text ? std::string(text, length) : std::string();
        if (!binaryplist::isValidUtf8(decoded)) {
            error = "property list holds text that is not valid UTF-8";
            return std::nullopt;
        }
        return Value(std::move(decoded));
    }
    case PLIST_DATE:
        return Value(dateFromNode(node));
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        if (!bytes)
            return Value(Data{});
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
        return Value(Data(begin, begin + length));
    }
    case PLIST_ARRAY: {
        Array items;
        items.reserve(plist_array_get_size(node));
        plist_array_iter iterator = nullptr;
        plist_array_new_iter(node, &iterator);
        std::unique_ptr<void, MallocDeleter> iteratorOwner(iterator);
        while (true) {
            plist_t child = nullptr;
            plist_array_next_item(node, iterator, &child);
            if (!child)
                break;
            auto item = fromNode(child, depth + 1, error);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }
    case PLIST_DICT: {
        Dictionary entries;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        std::unique_ptr<void, MallocDeleter> iteratorOwner(iterator);
        while (true) {
            char* rawKey = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &rawKey, &item);
            MallocString key(rawKey);
            if (!item)
                break;
            if (!binaryplist::isValidUtf8(key ? key.get() : "")) {
                error = "property list holds a key that is not valid UTF-8";
                return std::nullopt;
            }
            auto converted = fromNode(item, depth + 1, error);
            if (!converted)
                return std::nullopt;
            entries.insert_or_assign(std::string(key ? key.get() : ""), std::move(*converted));
        }
        return Value(std::move(entries));
    }
    case PLIST_UID:
        error = "property list holds an archiver reference (UID), which is not a plain value";
        return std::nullopt;
    default:
        error = "property list holds a node of an unknown type";
        return std::nullopt;
    }
}

// What XML cannot hold: a NUL character, not even as a character reference, and a date outside
// the years 1 to 9999, which has no text of the form that dates take.
bool cannotBeXml(const Value& value) {
    if (const auto* text = value.string())
        return text->find('\0') != std::string::npos;
    if (const auto date = value.date())
        return !isInYears1To9999(*date);
    if (const auto* items = value.array())
        return std::any_of(items->begin(), items->end(), cannotBeXml);
    if (const auto* entries = value.dictionary())
        return std::any_of(entries->begin(), entries->end(), [](const auto& entry) {
            return entry.first.find('\0') != std::string::npos || cannotBeXml(entry.second);
        });
    return false;
}

// libplist writes a year before 1000 with fewer than four digits ("1-01-01T00:00:00Z"), a text no
// reader takes for a date.
void padYears(std::string& xml) {
    static constexpr std::string_view tag = "<date>";
    for (std::size_t at = xml.find(tag); at != std::string::npos; at = xml.find(tag, at + tag.size())) {
        const std::size_t year = at + tag.size();
        const std::size_t dash = xml.find('-', year);
        if (dash != std::string::npos && dash - year < 4)
            xml.insert(year, 4 - (dash - year), '0');
    }
}

} // namespace

Data encodePropertyList(const Value& value, PropertyListFormat format) {
    if (format == PropertyListFormat::binary)
        return binaryplist::encode(value);
    if (cannotBeXml(value))
        return {};
    PlistPtr root(toNode(value));
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &raw, &length);
    if (!raw)
        return {};
    std::string xml(raw, length);
    plist_to_xml_free(raw);
    padYears(xml);
    return Data(xml.begin(), xml.end());
}

PropertyListResult decodePropertyList(std::span<const std::uint8_t> bytes, std::size_t maximumSize) {
    PropertyListResult result;
    if (bytes.empty()) {
        result.error = "no property-list data";
        return result;
    }
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        result.error = "property-list data too large";
        return result;
    }
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), "bplist", 6) == 0)
        return binaryplist::decode(bytes, maximumSize);
    if (auto problem =
            xmlplist::problem(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        result.error = *problem;
        return result;
    }
    plist_t raw = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()),
                      &raw);
    PlistPtr root(raw);
    if (!root) {
        result.error = xmlplist::notAPropertyList;
        return result;
    }
    result.value = fromNode(root.get(), 0, result.error);
    return result;
}

} // namespace foundation
