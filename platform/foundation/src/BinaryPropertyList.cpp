#include "BinaryPropertyList.h"

#include "foundation/ISO8601.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace foundation::binaryplist {

namespace {

constexpr std::string_view magic = "bplist00";
constexpr std::size_t trailerSize = 32;
// Deeper trees are refused rather than risking the stack on hostile input.
constexpr int maximumDepth = 512;

enum Kind : std::uint8_t {
    simple = 0x0,
    integer = 0x1,
    real = 0x2,
    date = 0x3,
    data = 0x4,
    asciiText = 0x5,
    utf16Text = 0x6,
    uid = 0x8,
    array = 0xa,
    set = 0xc,
    dictionary = 0xd,
};

std::uint64_t bigEndian(const std::uint8_t* bytes, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void appendUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xc0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3f));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xe0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (point & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (point & 0x3f));
    }
}

// The next code point of UTF-8 text, or nothing for a malformed sequence (one byte is then
// skipped).
std::optional<std::uint32_t> nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t point = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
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
        ++i;
        return std::nullopt;
    }
    if (text.size() - i <= extra) {
        ++i;
        return std::nullopt;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) {
            ++i;
            return std::nullopt;
        }
        point = (point << 6) | (next & 0x3f);
    }
    if ((extra == 2 && (point < 0x800 || (point >= 0xd800 && point <= 0xdfff))) ||
        (extra == 3 && (point < 0x10000 || point > 0x10ffff))) {
        ++i;
        return std::nullopt;
    }
    i += extra + 1;
    return point;
}

// A list may share one value among many references, and each reference is made as a copy of it:
// what decoding makes (a slot for each value, and the bytes of its text or data) is held to a few
// times the most its reader takes in a file. That is room for any list of that size that shares
// little, and never gigabytes from a small one.
constexpr std::uint64_t madeBytesPerByteTaken = 4;
// So that what an object makes, counted up to just past the budget, fits 32 bits.
constexpr std::uint64_t largestMaximumSize = (std::uint64_t{1} << 30) - 1;

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, std::size_t maximumSize)
        : bytes_(bytes)
        , budget_(std::min<std::uint64_t>(maximumSize, largestMaximumSize) * madeBytesPerByteTaken) {}

    PropertyListResult read() {
        PropertyListResult result;
        if (!readTrailer()) {
            result.error = "binary property list is damaged (its trailer does not fit the data)";
            return result;
        }
        marks_.assign(count_, 0);
        made_.assign(count_, 0);
        // Counted before anything is made, so a list that would make too much costs nothing.
        if (made(top_, 0) > budget_)
            tooLarge();
        else
            result.value = object(top_, 0);
        if (!result.value)
            result.error = error_;
        return result;
    }

private:
    bool readTrailer() {
        if (bytes_.size() < magic.size() + trailerSize)
            return false;
        const std::uint8_t* trailer = bytes_.data() + bytes_.size() - trailerSize;
        offsetSize_ = trailer[6];
        referenceSize_ = trailer[7];
        count_ = bigEndian(trailer + 8, 8);
        top_ = bigEndian(trailer + 16, 8);
        table_ = bigEndian(trailer + 24, 8);
        end_ = bytes_.size() - trailerSize;
        return offsetSize_ >= 1 && offsetSize_ <= 8 && referenceSize_ >= 1 && referenceSize_ <= 8 &&
               table_ >= magic.size() && table_ <= end_ && count_ >= 1 &&
               count_ <= (end_ - table_) / offsetSize_ && top_ < count_;
    }

    // The bytes a text or data value of count units holds once made: UTF-16 takes up to three
    // bytes a unit in UTF-8.
    static std::uint64_t heldBytes(std::uint8_t kind, std::uint64_t count) {
        return kind == utf16Text ? count * 3 : count;
    }

    // What the object makes, counted as object() spends it but without making anything, up to
    // just past the budget. Each object is counted once, and a shared one counts in full at each
    // reference, so the count takes time in proportion to the file. A part that does not decode
    // counts as a slot: decoding it fails anyway.
    std::uint64_t made(std::uint64_t index, int depth) {
        const std::uint64_t slot = sizeof(Value);
        if (depth > maximumDepth || made_[index] == counting)
            return slot;
        if (made_[index] != 0)
            return made_[index];
        const std::uint64_t offset = bigEndian(bytes_.data() + table_ + index * offsetSize_, offsetSize_);
        if (offset < magic.size() || offset >= table_)
            return slot;
        std::size_t at = static_cast<std::size_t>(offset) + 1;
        const std::uint8_t kind = bytes_[offset] >> 4;
        std::uint64_t count = 0;
        std::uint64_t total = slot;
        const bool counted = length(bytes_[offset] & 0xf, at, count);
        if (counted && (kind == data || kind == asciiText || kind == utf16Text)) {
            if (fits(at, count, kind == utf16Text ? 2 : 1))
                total += heldBytes(kind, count);
        } else if (counted && (kind == array || kind == set || kind == dictionary)) {
            const std::uint64_t references = kind == dictionary ? count * 2 : count;
            if (count <= table_ && fits(at, references, referenceSize_)) {
                made_[index] = counting;
                for (std::uint64_t i = 0; i < references && total <= budget_; ++i)
                    if (const auto part = reference(at, i))
                        total += made(*part, depth + 1);
            }
        }
        made_[index] = static_cast<std::uint32_t>(std::min(total, budget_ + 1));
        return made_[index];
    }

    // Takes what is made next (a value's slot, the bytes it holds) from the budget.
    bool spend(std::uint64_t bytes) {
        if (bytes > budget_)
            return false;
        budget_ -= bytes;
        return true;
    }

    std::optional<Value> fail(std::string why) {
        if (error_.empty())
            error_ = std::move(why);
        return std::nullopt;
    }

    std::optional<Value> tooLarge() {
        return fail("property list makes more than its reader takes (a part shared too many times)");
    }

    // The number of items (or bytes, or UTF-16 units) an object holds, and where they start.
    bool length(std::uint8_t low, std::size_t& at, std::uint64_t& count) {
        if (low != 0xf) {
            count = low;
            return true;
        }
        if (at >= table_ || (bytes_[at] >> 4) != integer || (bytes_[at] & 0xf) > 3)
            return false;
        const std::size_t width = std::size_t{1} << (bytes_[at] & 0xf);
        if (table_ - at - 1 < width)
            return false;
        count = bigEndian(bytes_.data() + at + 1, width);
        at += 1 + width;
        return true;
    }

    // Whether count items of size width starting at at lie before the offset table.
    bool fits(std::size_t at, std::uint64_t count, std::size_t width) const {
        return at <= table_ && count <= (table_ - at) / width;
    }

    std::optional<std::string> text(std::uint8_t kind, std::size_t at, std::uint64_t count) {
        if (kind == asciiText) {
            if (!fits(at, count, 1))
                return std::nullopt;
            std::string decoded(reinterpret_cast<const char*>(bytes_.data() + at), count);
            if (!isValidUtf8(decoded))
                return std::nullopt;
            return decoded;
        }
        if (!fits(at, count, 2))
            return std::nullopt;
        std::string decoded;
        decoded.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint32_t unit = static_cast<std::uint32_t>(bigEndian(bytes_.data() + at + 2 * i, 2));
            if (unit >= 0xdc00 && unit <= 0xdfff)
                return std::nullopt;
            if (unit >= 0xd800 && unit <= 0xdbff) {
                if (i + 1 >= count)
                    return std::nullopt;
                const auto low = static_cast<std::uint32_t>(bigEndian(bytes_.data() + at + 2 * (i + 1), 2));
                if (low < 0xdc00 || low > 0xdfff)
                    return std::nullopt;
                unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
                ++i;
            }
            appendUtf8(decoded, unit);
        }
        return decoded;
    }

    std::optional<std::uint64_t> reference(std::size_t at, std::uint64_t i) const {
        const std::uint64_t index = bigEndian(bytes_.data() + at + i * referenceSize_, referenceSize_);
        if (index >= count_)
            return std::nullopt;
        return index;
    }

    std::optional<Value> object(std::uint64_t index, int depth) {
        if (depth > maximumDepth)
            return fail("property list nested too deeply");
        if (!spend(sizeof(Value)))
            return tooLarge();
        const std::uint64_t offset = bigEndian(bytes_.data() + table_ + index * offsetSize_, offsetSize_);
        if (offset < magic.size() || offset >= table_)
            return fail("binary property list is damaged (an object lies outside the data)");
        std::size_t at = static_cast<std::size_t>(offset);
        const std::uint8_t marker = bytes_[at++];
        const std::uint8_t kind = marker >> 4;
        const std::uint8_t low = marker & 0xf;
        const auto damaged = [&] {
            return fail("binary property list is damaged (an object runs past the data)");
        };

        switch (kind) {
        case simple:
            if (low == 0x8 || low == 0x9)
                return Value(low == 0x9);
            return fail("property list holds a value of an unknown type");
        case integer: {
            if (low > 4)
                return fail("property list holds an integer of an unknown size");
            const std::size_t width = std::size_t{1} << low;
            if (!fits(at, width, 1))
                return damaged();
            if (width == 16) // the low half; the platform writes this form for large unsigned values
                return Value(bigEndian(bytes_.data() + at + 8, 8));
            // 1, 2 and 4 bytes are unsigned, 8 bytes signed.
            return Value(static_cast<std::int64_t>(bigEndian(bytes_.data() + at, width)));
        }
        case real: {
            if (low != 2 && low != 3)
                return fail("property list holds a real number of an unknown size");
            const std::size_t width = std::size_t{1} << low;
            if (!fits(at, width, 1))
                return damaged();
            const std::uint64_t raw = bigEndian(bytes_.data() + at, width);
            if (width == 4)
                return Value(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(raw))));
            return Value(std::bit_cast<double>(raw));
        }
        case date: {
            if (low != 3)
                return fail("property list holds a date of an unknown size");
            if (!fits(at, 8, 1))
                return damaged();
            // As from a text: the years 1 to 9999 only.
            const auto read = Date::fromTimeIntervalSinceReferenceDate(
                std::bit_cast<double>(bigEndian(bytes_.data() + at, 8)));
            if (!isInYears1To9999(read))
                return fail("property list holds a date outside the years 1 to 9999");
            return Value(read);
        }
        case data: {
            std::uint64_t count = 0;
            if (!length(low, at, count) || !fits(at, count, 1))
                return damaged();
            if (!spend(count))
                return tooLarge();
            return Value(Data(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                              bytes_.begin() + static_cast<std::ptrdiff_t>(at + count)));
        }
        case asciiText:
        case utf16Text: {
            std::uint64_t count = 0;
            if (!length(low, at, count))
                return damaged();
            const std::size_t unitBytes = kind == asciiText ? 1 : 2;
            if (fits(at, count, unitBytes) && !spend(heldBytes(kind, count)))
                return tooLarge();
            auto decoded = text(kind, at, count);
            if (!decoded)
                return fail("property list holds text that is not valid UTF-8 or UTF-16");
            return Value(std::move(*decoded));
        }
        case uid:
            return fail("property list holds an archiver reference (UID), which is not a plain value");
        case array:
        case set:
        case dictionary:
            return container(index, kind, low, at, depth);
        default:
            return fail("property list holds a node of an unknown type");
        }
    }

    std::optional<Value> container(std::uint64_t index, std::uint8_t kind, std::uint8_t low, std::size_t at,
                                   int depth) {
        std::uint64_t count = 0;
        if (!length(low, at, count) || count > table_ ||
            !fits(at, kind == dictionary ? count * 2 : count, referenceSize_))
            return fail("binary property list is damaged (a list runs past the data)");
        if (marks_[index])
            return fail("property list refers to itself");
        marks_[index] = 1;
        std::optional<Value> made;
        if (kind == dictionary) {
            Dictionary entries;
            for (std::uint64_t i = 0; i < count; ++i) {
                const auto keyIndex = reference(at, i);
                const auto valueIndex = reference(at, count + i);
                if (!keyIndex || !valueIndex)
                    return fail("binary property list is damaged (a reference to no object)");
                auto key = object(*keyIndex, depth + 1);
                if (!key)
                    return std::nullopt;
                if (!key->string())
                    return fail("property list holds a dictionary key that is not text");
                auto item = object(*valueIndex, depth + 1);
                if (!item)
                    return std::nullopt;
                entries.insert_or_assign(std::move(*key->string()), std::move(*item));
            }
            made = Value(std::move(entries));
        } else {
            Array items;
            items.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, budget_ / sizeof(Value))));
            for (std::uint64_t i = 0; i < count; ++i) {
                const auto itemIndex = reference(at, i);
                if (!itemIndex)
                    return fail("binary property list is damaged (a reference to no object)");
                auto item = object(*itemIndex, depth + 1);
                if (!item)
                    return std::nullopt;
                items.push_back(std::move(*item));
            }
            made = Value(std::move(items));
        }
        marks_[index] = 0;
        return made;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offsetSize_ = 0;
    std::size_t referenceSize_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t top_ = 0;
    std::uint64_t table_ = 0;
    std::uint64_t end_ = 0;
    std::uint64_t budget_ = 0;
    std::vector<std::uint8_t> marks_; // 1 while a container is being read: a way back is a cycle
    // What each object makes, up to just past the budget, once counted; 0 before, and counting
    // while its parts are being counted.
    std::vector<std::uint32_t> made_;
    static constexpr std::uint32_t counting = std::numeric_limits<std::uint32_t>::max();
    std::string error_;
};

// Writes as the platform's encoder does: every text, number, date and data is one object that
// all its equal uses share, so a value repeated under many keys costs one reference each, and
// what is written is never larger than what it was read from. Lists are not shared; they are
// written last, once the number of objects (and with it the width of a reference) is known.
class Writer {
public:
    Writer()
        : written_(0, WrittenHash{&out_}, WrittenEqual{&out_}) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    Data write(const Value& root) {
        out_.assign(magic.begin(), magic.end());
        add(root); // the root is object 0
        referenceSize_ = widthFor(offsets_.size() - 1);
        for (const auto& list : lists_) {
            offsets_[list.index] = out_.size();
            putHeader(list.kind, list.count);
            const std::size_t references = list.kind == dictionary ? 2 * list.count : list.count;
            for (std::size_t i = 0; i < references; ++i)
                putBigEndian(references_[list.first + i], referenceSize_);
        }
        const std::uint64_t table = out_.size();
        const std::size_t offsetSize = widthFor(table);
        for (const auto offset : offsets_)
            putBigEndian(offset, offsetSize);
        out_.insert(out_.end(), 6, 0);
        out_.push_back(static_cast<std::uint8_t>(offsetSize));
        out_.push_back(static_cast<std::uint8_t>(referenceSize_));
        putBigEndian(offsets_.size(), 8);
        putBigEndian(0, 8);
        putBigEndian(table, 8);
        return std::move(out_);
    }

private:
    // Bytes of out_ that hold one object, compared and hashed by what they hold.
    struct Written {
        std::size_t offset;
        std::size_t size;
    };
    static std::string_view bytesOf(const Data& out, Written object) {
        return {reinterpret_cast<const char*>(out.data()) + object.offset, object.size};
    }
    struct WrittenHash {
        const Data* out;
        std::size_t operator()(Written object) const {
            return std::hash<std::string_view>{}(bytesOf(*out, object));
        }
    };
    struct WrittenEqual {
        const Data* out;
        bool operator()(Written a, Written b) const { return bytesOf(*out, a) == bytesOf(*out, b); }
    };

    // An array or dictionary waiting to be written: its references are references_[first...],
    // a dictionary's keys first, then its values.
    struct List {
        std::uint64_t index;
        Kind kind;
        std::size_t count;
        std::size_t first;
    };

    static std::size_t widthFor(std::uint64_t value) {
        if (value <= 0xff)
            return 1;
        if (value <= 0xffff)
            return 2;
        if (value <= 0xffffffff)
            return 4;
        return 8;
    }

    void putBigEndian(std::uint64_t value, std::size_t width) {
        for (std::size_t i = width; i-- > 0;)
            out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    void putInteger(std::uint64_t value) {
        const std::size_t width = widthFor(value);
        out_.push_back(static_cast<std::uint8_t>((integer << 4) | std::countr_zero(width)));
        putBigEndian(value, width);
    }

    void putHeader(std::uint8_t kind, std::uint64_t count) {
        if (count < 0xf) {
            out_.push_back(static_cast<std::uint8_t>((kind << 4) | count));
            return;
        }
        out_.push_back(static_cast<std::uint8_t>((kind << 4) | 0xf));
        putInteger(count);
    }

    void putText(const std::string& text) {
        const bool ascii = std::all_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            putHeader(asciiText, text.size());
            out_.insert(out_.end(), text.begin(), text.end());
            return;
        }
        std::vector<std::uint16_t> units;
        for (std::size_t i = 0; i < text.size();) {
            const std::uint32_t point = nextCodePoint(text, i).value_or(0xfffd);
            if (point >= 0x10000) {
                units.push_back(static_cast<std::uint16_t>(0xd800 + ((point - 0x10000) >> 10)));
                units.push_back(static_cast<std::uint16_t>(0xdc00 + ((point - 0x10000) & 0x3ff)));
            } else {
                units.push_back(static_cast<std::uint16_t>(point));
            }
        }
        putHeader(utf16Text, units.size());
        for (const auto unit : units)
            putBigEndian(unit, 2);
    }

    void putScalar(const Value& value) {
        switch (value.type()) {
        case Value::Type::string:
            putText(*value.string());
            break;
        case Value::Type::integer: {
            const auto number = *value.exactInteger<std::int64_t>();
            if (number < 0) {
                out_.push_back(static_cast<std::uint8_t>((integer << 4) | 3));
                putBigEndian(static_cast<std::uint64_t>(number), 8);
            } else {
                putInteger(static_cast<std::uint64_t>(number));
            }
            break;
        }
        case Value::Type::unsignedInteger: {
            const auto number = *value.exactInteger<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                out_.push_back(static_cast<std::uint8_t>((integer << 4) | 4));
                putBigEndian(0, 8);
                putBigEndian(number, 8);
            } else {
                putInteger(number);
            }
            break;
        }
        case Value::Type::real:
            out_.push_back(static_cast<std::uint8_t>((real << 4) | 3));
            putBigEndian(std::bit_cast<std::uint64_t>(*value.real()), 8);
            break;
        case Value::Type::boolean:
            out_.push_back(*value.boolean() ? 0x09 : 0x08);
            break;
        case Value::Type::date:
            out_.push_back(static_cast<std::uint8_t>((date << 4) | 3));
            putBigEndian(std::bit_cast<std::uint64_t>(value.date()->timeIntervalSinceReferenceDate()), 8);
            break;
        case Value::Type::data:
            putHeader(data, value.data()->size());
            out_.insert(out_.end(), value.data()->begin(), value.data()->end());
            break;
        case Value::Type::array:
        case Value::Type::dictionary:
            break;
        }
    }

    // The object just written from start to the end of out_, or the equal one written before
    // (and the bytes just written are taken back).
    std::uint64_t shared(std::size_t start) {
        const auto [found, added] =
            written_.try_emplace(Written{start, out_.size() - start}, offsets_.size());
        if (added)
            offsets_.push_back(start);
        else
            out_.resize(start);
        return found->second;
    }

    std::uint64_t addText(const std::string& text) {
        const std::size_t start = out_.size();
        putText(text);
        return shared(start);
    }

    // Numbers the value and its parts (a list before its parts) and answers its object number.
    std::uint64_t add(const Value& value) {
        const auto* items = value.array();
        const auto* entries = value.dictionary();
        if (!items && !entries) {
            const std::size_t start = out_.size();
            putScalar(value);
            return shared(start);
        }
        const std::uint64_t index = offsets_.size();
        offsets_.push_back(0); // known once the list is written
        const std::size_t count = items ? items->size() : entries->size();
        const std::size_t first = references_.size();
        references_.resize(first + (items ? count : 2 * count));
        std::size_t i = 0;
        if (items) {
            for (const auto& item : *items) {
                const auto reference = add(item);
                references_[first + i++] = reference;
            }
        } else {
            for (const auto& [key, item] : *entries) {
                const auto keyReference = addText(key);
                const auto itemReference = add(item);
                references_[first + i] = keyReference;
                references_[first + count + i++] = itemReference;
            }
        }
        lists_.push_back({index, items ? array : dictionary, count, first});
        return index;
    }

    Data out_;
    std::unordered_map<Written, std::uint64_t, WrittenHash, WrittenEqual> written_;
    std::vector<std::uint64_t> offsets_;
    std::vector<std::uint64_t> references_;
    std::vector<List> lists_;
    std::size_t referenceSize_ = 1;
};

} // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (!nextCodePoint(text, i))
            return false;
    return true;
}

Data encode(const Value& value) {
    return Writer().write(value);
}

PropertyListResult decode(std::span<const std::uint8_t> bytes, std::size_t maximumSize) {
    return Reader(bytes, maximumSize).read();
}

} // namespace foundation::binaryplist
