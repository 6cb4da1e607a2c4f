#include "foundation/PropertyList.h"

#include <plist/plist.h>

#include <array>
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

plist_t newDate(Date date) {
    const double seconds = date.timeIntervalSinceReferenceDate();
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

// libplist aborts the process (an assertion) on a dictionary key with a NUL inside, and runs
// out of stack on deeply nested or cyclic lists. Such input is refused before libplist sees
// it: a binary list by walking its object table, XML by scanning its tags.
std::uint64_t readBigEndian(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[offset + i];
    return value;
}

class BinaryLayout {
public:
    explicit BinaryLayout(std::span<const std::uint8_t> bytes)
        : bytes_(bytes) {
        constexpr std::size_t headerSize = 8;
        constexpr std::size_t trailerSize = 32;
        if (bytes.size() < headerSize + trailerSize)
            return;
        trailer_ = bytes.size() - trailerSize;
        offsetSize_ = bytes[trailer_ + 6];
        referenceSize_ = bytes[trailer_ + 7];
        count_ = readBigEndian(bytes, trailer_ + 8, 8);
        top_ = readBigEndian(bytes, trailer_ + 16, 8);
        table_ = readBigEndian(bytes, trailer_ + 24, 8);
        valid_ = offsetSize_ >= 1 && offsetSize_ <= 8 && referenceSize_ >= 1 && referenceSize_ <= 8 &&
                 table_ <= trailer_ && count_ <= (trailer_ - table_) / offsetSize_ && top_ < count_;
    }

    // Why libplist must not see these bytes, or nothing. Malformed layouts are left to
    // libplist, which refuses them safely.
    std::optional<std::string> problem() const {
        if (!valid_)
            return std::nullopt;
        for (std::uint64_t i = 0; i < count_; ++i)
            if (textHasNul(i))
                return "property list holds text with a NUL character";
        return nestingProblem();
    }

private:
    struct Object {
        std::uint8_t kind = 0;
        std::uint64_t count = 0;
        std::uint64_t start = 0;
        bool valid = false;
    };

    Object object(std::uint64_t index) const {
        Object o;
        const std::uint64_t at = readBigEndian(bytes_, table_ + index * offsetSize_, offsetSize_);
        if (at >= trailer_)
            return o;
        o.kind = bytes_[at] >> 4;
        o.count = bytes_[at] & 0x0f;
        o.start = at + 1;
        if (o.count == 0x0f && (o.kind == 0x4 || o.kind == 0x5 || o.kind == 0x6 || o.kind >= 0xa)) {
            if (o.start >= trailer_ || (bytes_[o.start] >> 4) != 0x1)
                return o;
            const std::size_t width = std::size_t{1} << (bytes_[o.start] & 0x0f);
            if (width > 8 || o.start + 1 + width > trailer_)
                return o;
            o.count = readBigEndian(bytes_, o.start + 1, width);
            o.start += 1 + width;
        }
        o.valid = true;
        return o;
    }

    bool textHasNul(std::uint64_t index) const {
        const Object o = object(index);
        if (!o.valid || (o.kind != 0x5 && o.kind != 0x6))
            return false;
        const std::uint64_t unit = o.kind == 0x5 ? 1 : 2;
        if (o.count > (trailer_ - o.start) / unit)
            return false;
        for (std::uint64_t c = 0; c < o.count; ++c) {
            const std::size_t p = o.start + c * unit;
            if (bytes_[p] == 0 && (unit == 1 || bytes_[p + 1] == 0))
                return true;
        }
        return false;
    }

    // References of a container: arrays and sets list their items, dictionaries their keys
    // and then their values.
    std::vector<std::uint64_t> children(std::uint64_t index) const {
        const Object o = object(index);
        if (!o.valid || (o.kind != 0xa && o.kind != 0xc && o.kind != 0xd))
            return {};
        const std::uint64_t references = o.kind == 0xd ? o.count * 2 : o.count;
        if (o.count > trailer_ || references > (trailer_ - o.start) / referenceSize_)
            return {};
        std::vector<std::uint64_t> found;
        found.reserve(references);
        for (std::uint64_t r = 0; r < references; ++r) {
            const std::uint64_t child = readBigEndian(bytes_, o.start + r * referenceSize_, referenceSize_);
            if (child < count_)
                found.push_back(child);
        }
        return found;
    }

    // Depth-first walk from the top object without recursion; a reference back to an object
    // on the current path is a cycle.
    std::optional<std::string> nestingProblem() const {
        enum class Mark : std::uint8_t { unseen, onPath, done };
        std::vector<Mark> marks(count_, Mark::unseen);
        struct Frame {
            std::uint64_t index;
            std::vector<std::uint64_t> children;
            std::size_t next = 0;
        };
        std::vector<Frame> path;
        path.push_back({top_, children(top_)});
        marks[top_] = Mark::onPath;
        while (!path.empty()) {
            Frame& frame = path.back();
            if (frame.next == frame.children.size()) {
                marks[frame.index] = Mark::done;
                path.pop_back();
                continue;
            }
            const std::uint64_t child = frame.children[frame.next++];
            if (marks[child] == Mark::onPath)
                return "property list refers to itself";
            if (marks[child] == Mark::done)
                continue;
            if (path.size() >= static_cast<std::size_t>(maximumDepth))
                return "property list nested too deeply";
            marks[child] = Mark::onPath;
            path.push_back({child, children(child)});
        }
        return std::nullopt;
    }

    std::span<const std::uint8_t> bytes_;
    bool valid_ = false;
    std::size_t trailer_ = 0;
    std::size_t offsetSize_ = 0;
    std::size_t referenceSize_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t top_ = 0;
    std::uint64_t table_ = 0;
};

std::optional<std::string> xmlProblem(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.find('\0') != std::string_view::npos)
        return "property list holds a NUL character";
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t p = at + 2;
        if (p < text.size() && (text[p] == 'x' || text[p] == 'X'))
            ++p;
        const std::size_t digits = p;
        while (p < text.size() && text[p] == '0')
            ++p;
        if (p > digits && p < text.size() && text[p] == ';')
            return "property list holds text with a NUL character";
    }
    int depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::string_view tag = text.substr(at + 1, 7);
        const bool closing = tag.starts_with('/');
        const std::string_view name = closing ? tag.substr(1) : tag;
        if (!name.starts_with("array") && !name.starts_with("dict"))
            continue;
        const std::size_t end = text.find('>', at);
        if (end != std::string_view::npos && text[end - 1] == '/')
            continue; // <array/>
        depth += closing ? -1 : 1;
        if (depth > maximumDepth)
            return "property list nested too deeply";
    }
    return std::nullopt;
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

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            extra = 1;
            point = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            extra = 2;
            point = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            extra = 3;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3f);
        }
        if ((extra == 2 && (point < 0x800 || (point >= 0xd800 && point <= 0xdfff))) ||
            (extra == 3 && (point < 0x10000 || point > 0x10ffff)))
            return false;
        i += extra + 1;
    }
    return true;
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
        if (!isValidUtf8(decoded)) {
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
        const std::uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            auto item = fromNode(plist_array_get_item(node, i), depth + 1, error);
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
            if (!isValidUtf8(key ? key.get() : "")) {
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

} // namespace

Data encodePropertyList(const Value& value, PropertyListFormat format) {
    PlistPtr root(toNode(value));
    char* raw = nullptr;
    std::uint32_t length = 0;
    if (format == PropertyListFormat::binary) {
        plist_to_bin(root.get(), &raw, &length);
    } else {
        plist_to_xml(root.get(), &raw, &length);
    }
    if (!raw)
        return {};
    Data bytes(reinterpret_cast<const std::uint8_t*>(raw),
               reinterpret_cast<const std::uint8_t*>(raw) + length);
    if (format == PropertyListFormat::binary) {
        plist_to_bin_free(raw);
    } else {
        plist_to_xml_free(raw);
    }
    return bytes;
}

PropertyListResult decodePropertyList(std::span<const std::uint8_t> bytes) {
    PropertyListResult result;
    if (bytes.empty()) {
        result.error = "no property-list data";
        return result;
    }
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        result.error = "property-list data too large";
        return result;
    }
    const bool binary = bytes.size() >= 8 && std::memcmp(bytes.data(), "bplist00", 8) == 0;
    if (auto problem = binary ? BinaryLayout(bytes).problem() : xmlProblem(bytes)) {
        result.error = *problem;
        return result;
    }
    plist_t raw = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()),
                      &raw);
    PlistPtr root(raw);
    if (!root) {
        result.error = "data is not a binary or XML property list";
        return result;
    }
    result.value = fromNode(root.get(), 0, result.error);
    return result;
}

} // namespace foundation
