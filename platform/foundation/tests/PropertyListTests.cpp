/*
 * Checks the property-list encoder and decoder in both binary and XML form. Covered: fixture files
 * written by another encoder, round trips of every value type and extreme, exact binary dates, the
 * limit of years 1 to 9999 on dates, output read by a Python script, and compact output for shared
 * values. Damaged, truncated, deep, cyclic or heavily shared input must be refused with an error,
 * never a crash. Helpers build the fixture value, patch encoded bytes and assemble binary lists by
 * hand, so each refusal path can be reached directly.
 */
#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace foundation {
namespace {

// FOUNDATION_FIXTURES_DIR comes from the build; the fixture files and the Python script are looked
// up under it.
const std::filesystem::path fixtures = FOUNDATION_FIXTURES_DIR;

// Reads the whole file as bytes. If the file cannot be opened, the result is empty Data, which the
// decoder refuses.
Data readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Builds a UTC moment from calendar parts with timegm, so the local time zone cannot shift it. tm
// counts years from 1900 and months from 0, hence the offsets. tm holds whole seconds only, so the
// fraction is added to the result.
Date utc(int year, int month, int day, int hour, int minute, int second, double fraction = 0) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return Date::fromTimeIntervalSince1970(static_cast<double>(timegm(&parts)) + fraction);
}

// What make_fixtures.py writes; XML dates carry whole seconds only.
Value fixtureValue(bool wholeSecondDates) {
    // Binary stores a date as a full float and keeps its fraction, so the binary fixture carries
    // fractions. The XML fixture's dates are whole seconds.
    const double f1 = wholeSecondDates ? 0 : 0.123456;
    const double f2 = wholeSecondDates ? 0 : 0.5;
    // One entry per type, plus the 64-bit limits of both signs, non-ASCII text, a date before the
    // reference date and an empty dictionary nested two deep.
    return Dictionary{
        {"text", "Grüße 👋"},
        {"negative", -42},
        {"int64Min", std::numeric_limits<std::int64_t>::min()},
        {"int64Max", std::numeric_limits<std::int64_t>::max()},
        {"uint64Max", std::numeric_limits<std::uint64_t>::max()},
        {"real", 0.1},
        {"yes", true},
        {"no", false},
        {"date", utc(2024, 5, 6, 7, 8, 9, f1)},
        {"beforeReference", utc(1990, 1, 1, 0, 0, 0, f2)},
        {"data", Data{0, 1, 2, 255}},
        {"array", Array{"a", 1, Array{2.5}}},
        {"nested", Dictionary{{"inner", Dictionary{{"empty", Dictionary{}}}}}},
    };
}

// Dates are compared to a microsecond, not exactly, because they pass through a float and a text
// or binary form.
void expectSameDates(const Value& actual, const Value& expected) {
    for (const char* key : {"date", "beforeReference"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(actual[key] && actual[key]->date());
        EXPECT_NEAR(actual[key]->date()->timeIntervalSinceReferenceDate(),
                    expected[key]->date()->timeIntervalSinceReferenceDate(), 1e-6);
    }
}

// Takes both values by copy so the dates can be erased and everything else compared exactly. Both
// values must be dictionaries, because dictionary() is dereferenced.
void expectEqualApartFromDates(Value actual, Value expected) {
    for (const char* key : {"date", "beforeReference"}) {
        actual.dictionary()->erase(key);
        expected.dictionary()->erase(key);
    }
    EXPECT_TRUE(actual == expected);
}

TEST(PropertyListTest, ReadsFilesWrittenByAnotherEncoder) {
    struct Case {
        const char* file;
        bool wholeSecondDates;
    };
    for (const Case& c : {Case{"types.bplist", false}, Case{"types.xml", true}}) {
        SCOPED_TRACE(c.file);
        const auto decoded = decodePropertyList(readFile(fixtures / c.file));
        // A failed decode has no value but does have an error message, which is printed here.
        ASSERT_TRUE(decoded) << decoded.error;
        const Value expected = fixtureValue(c.wholeSecondDates);
        expectSameDates(*decoded.value, expected);
        expectEqualApartFromDates(*decoded.value, expected);
        // uint64Max must come back unsigned and int64Min signed, so the decoder keeps the two
        // integer kinds apart at their extremes.
        EXPECT_EQ(decoded.value->operator[]("uint64Max")->type(), Value::Type::unsignedInteger);
        EXPECT_EQ(decoded.value->operator[]("int64Min")->type(), Value::Type::integer);
    }
}

TEST(PropertyListTest, RoundTripsKeepEveryTypeAndExtreme) {
    const std::vector<Value> cases = {
        Value("plain"),
        Value(""),
        Value(std::numeric_limits<std::int64_t>::min()),
        Value(std::numeric_limits<std::int64_t>::max()),
        Value(std::numeric_limits<std::uint64_t>::max()),
        Value(std::uint64_t{1} << 63),
        Value(-1),
        Value(0.1),
        Value(-0.0),
        Value(true),
        Value(false),
        Value(Data{}),
        Value(Array{}),
        Value(Dictionary{}),
        fixtureValue(false),
    };
    for (auto format : {PropertyListFormat::binary, PropertyListFormat::xml}) {
        for (const auto& value : cases) {
            // Each value goes out in the format and back through the decoder, which works the
            // format out from the bytes.
            const auto decoded = decodePropertyList(encodePropertyList(value, format));
            ASSERT_TRUE(decoded) << decoded.error;
            // Only fixtureValue holds dates. Binary keeps their fractions, so they are compared
            // closely; XML drops the fractions, so only the other entries are compared.
            if (value.dictionary() && value["date"]) {
                if (format == PropertyListFormat::binary)
                    expectSameDates(*decoded.value, value);
                expectEqualApartFromDates(*decoded.value, value);
            } else {
                EXPECT_TRUE(*decoded.value == value) << static_cast<int>(value.type());
                // An unsigned value below 2^63 fits a signed integer and is expected back as
                // integer. uint64Max and 1<<63 are at least 2^63 and must stay unsigned.
                // exactInteger is dereferenced only for unsigned values.
                EXPECT_EQ(decoded.value->type(),
                          value.type() == Value::Type::unsignedInteger &&
                                  *value.exactInteger<std::uint64_t>() < (std::uint64_t{1} << 63)
                              ? Value::Type::integer
                              : value.type());
            }
        }
    }
}

TEST(PropertyListTest, BinaryDatesKeepTheFullFloat) {
    // The values include negatives, a microsecond, billions of seconds either side of the
    // reference date and many significant digits. Exact equality shows that binary stores the
    // double unchanged.
    const std::vector<double> seconds = {0.0,   736672089.123456, -347155199.5,   -0.5, 0.000001,
                                         6.5e9, -3.1e9,           1234.5678901234};
    for (double s : seconds) {
        const auto decoded =
            decodePropertyList(encodePropertyList(Value(Date::fromTimeIntervalSinceReferenceDate(s))));
        ASSERT_TRUE(decoded && decoded.value->date()) << s;
        EXPECT_EQ(decoded.value->date()->timeIntervalSinceReferenceDate(), s);
    }
}

// Dates are taken from a list as from a text: in the years 1 to 9999 only. A date of damaged or
// hostile data (year 0, year 20000, not a number) is refused, not kept to surface later; in XML,
// where the date is a text, one that is not a date at all is refused too rather than read as 1970.
// What the XML writer writes for the first and last second of that range reads back.
TEST(PropertyListTest, DatesOutsideTheYears1To9999AreRefused) {
    // The first and last whole seconds of the accepted range, built with timegm.
    const Date first = utc(1, 1, 1, 0, 0, 0);
    const Date last = utc(9999, 12, 31, 23, 59, 59);
    // Puts the date in a dictionary beside another entry, so it is read as one value among others,
    // not as the root.
    const auto listOf = [](Date date) { return Value(Dictionary{{"at", date}, {"other", 1}}); };
    const auto binary = [&](Date date) { return encodePropertyList(listOf(date)); };
    const auto xml = [&](Date date) { return encodePropertyList(listOf(date), PropertyListFormat::xml); };
    // Builds XML by hand so it can carry dates the writer never produces. The other entry's text
    // is an escaped <date>, which must still read as a string.
    const auto xmlText = [](const std::string& date) {
        const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                 "<key>at</key>" +
                                 date + "<key>other</key><string>&lt;date&gt;</string></dict></plist>";
        return Data(text.begin(), text.end());
    };
    const auto fromReference = [](double seconds) {
        return Date::fromTimeIntervalSinceReferenceDate(seconds);
    };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const std::string outside = "property list holds a date outside the years 1 to 9999";
    const std::string notADate =
        "property list holds a date that is not of the form 2026-12-16T09:30:00Z in the years 1 to 9999";

    struct Case {
        const char* name;
        Data bytes;
        std::string error; // empty: the list is read, with this date
        // date is compared only in cases that have no error.
        Date date = Date::fromTimeIntervalSince1970(0);
    };
    // A binary date keeps its fraction, so the binary last case reads back .75 past the last
    // second. XML drops fractions, so the same date, and one in year 999, reads back as its whole
    // second.
    const Case cases[] = {
        {"binary first", binary(first), "", first},
        {"binary last", binary(last.addingTimeInterval(0.75)), "", last.addingTimeInterval(0.75)},
        {"binary before year 1", binary(first.addingTimeInterval(-0.5)), outside},
        {"binary after year 9999", binary(last.addingTimeInterval(1)), outside},
        {"binary far past", binary(fromReference(-1e300)), outside},
        {"binary infinity", binary(fromReference(infinity)), outside},
        {"binary not a number", binary(fromReference(nan)), outside},
        {"XML first", xml(first), "", first},
        {"XML last", xml(last.addingTimeInterval(0.75)), "", last},
        {"XML year 999", xml(utc(999, 12, 31, 23, 59, 59, 0.5)), "", utc(999, 12, 31, 23, 59, 59)},
        {"XML from text", xmlText("<date>9999-12-31T23:59:59Z</date>"), "", last},
        {"XML year 0", xmlText("<date>0000-12-31T23:59:59Z</date>"), notADate},
        {"XML year 10240", xmlText("<date>10240-01-28T06:13:20Z</date>"), notADate},
        {"XML negative year", xmlText("<date>-28-12-03T06:13:20Z</date>"), notADate},
        {"XML no date", xmlText("<date>soon</date>"), notADate},
        {"XML empty", xmlText("<date/>"), notADate},
        {"XML another zone", xmlText("<date>2024-05-06T07:08:09+01:00</date>"), notADate},
    };
    // A refused list must give exactly the expected message and no value. An accepted list must
    // hold the date under "at", equal to the exact double.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodePropertyList(c.bytes);
        EXPECT_EQ(decoded.error, c.error);
        if (!c.error.empty()) {
            EXPECT_FALSE(decoded);
            continue;
        }
        ASSERT_TRUE(decoded);
        const auto* date = (*decoded.value)["at"];
        ASSERT_TRUE(date && date->date());
        EXPECT_EQ(date->date()->timeIntervalSince1970(), c.date.timeIntervalSince1970());
    }

    // The XML writer has no text for such a date.
    for (const Date date : {first.addingTimeInterval(-1), last.addingTimeInterval(1), fromReference(nan)})
        EXPECT_TRUE(xml(date).empty()) << date.timeIntervalSince1970();
}

TEST(PropertyListTest, WritesTheFormatAskedFor) {
    const auto binary = encodePropertyList(Value(Array{1}));
    // A binary list starts with the eight-byte bplist00 magic and an XML list with its
    // declaration. Binary is the default when no format is given.
    ASSERT_GE(binary.size(), 8u);
    EXPECT_EQ(std::string(binary.begin(), binary.begin() + 8), "bplist00");
    const auto xml = encodePropertyList(Value(Array{1}), PropertyListFormat::xml);
    EXPECT_EQ(std::string(xml.begin(), xml.begin() + 5), "<?xml");
}

TEST(PropertyListTest, AnotherDecoderReadsWhatWeWrite) {
    // The process id in the name keeps concurrent runs from writing the same temporary file.
    const auto path =
        std::filesystem::temp_directory_path() / ("kavelin-plist-" + std::to_string(::getpid()));
    {
        // The stream closes at the end of this block, so all the bytes are on disk before the
        // script reads them.
        std::ofstream file(path, std::ios::binary);
        const auto bytes = encodePropertyList(fixtureValue(false));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string command =
        "python3 '" + (fixtures / "describe_plist.py").string() + "' '" + path.string() + "'";
    // popen runs the command through the shell. The loop reads the script's output until it ends,
    // and pclose returns the exit status, which must be zero.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = ::pclose(pipe);
    // The file is removed before the asserts, so a failing check does not leave it behind.
    std::filesystem::remove(path);
    ASSERT_EQ(status, 0) << output;
    // The script prints the keys sorted, dates with microseconds and uint64Max as a plain int.
    // That text is compared whole.
    EXPECT_EQ(output,
              "{array=[string:a,int:1,[real:2.5]],beforeReference=date:1990-01-01T00:00:00.500000,"
              "data=data:000102ff,date=date:2024-05-06T07:08:09.123456,int64Max=int:9223372036854775807,"
              "int64Min=int:-9223372036854775808,negative=int:-42,nested={inner={empty={}}},no=bool:false,"
              "real=real:0.1,text=string:Grüße 👋,uint64Max=int:18446744073709551615,yes=bool:true}\n");
}

// As the platform's encoder does, a value used many times is written once and referred to: a
// text repeated under 700,000 keys must not make the file several times what it was read from.
TEST(PropertyListTest, RepeatedValuesAreWrittenOnceAndReadBackWhole) {
    // Each kind of value is repeated 1000 times in an array and under 1000 keys. The encoding must
    // stay below one copy plus a fixed cost per use: 2 bytes for an array element and 15 for a
    // keyed entry, whose key is a distinct text. E.g. 100 x's give at most once + 2000 bytes as an
    // array.
    constexpr std::size_t uses = 1000;
    const std::string text(100, 'x');
    const std::vector<Value> repeated = {
        Value(text),
        Value("Grüße " + text),
        Value(std::numeric_limits<std::int64_t>::min()),
        Value(std::numeric_limits<std::uint64_t>::max()),
        Value(0.1),
        Value(true),
        Value(Date::fromTimeIntervalSinceReferenceDate(7e8)),
        Value(Data(100, 7)),
    };
    for (const auto& value : repeated) {
        Dictionary byKey;
        for (std::size_t i = 0; i < uses; ++i)
            byKey.emplace("key" + std::to_string(i), value);
        // once is the size of the value encoded alone, header and trailer included, which serves
        // as the cost of its single copy.
        const std::size_t once = encodePropertyList(value).size();
        struct Case {
            Value list;
            std::size_t bytesPerUse; // references and offsets, and the key when there is one
        };
        // byKey is moved into the second case; a new byKey is built for each value.
        for (const auto& c : {Case{Value(Array(uses, value)), 2}, Case{Value(std::move(byKey)), 15}}) {
            SCOPED_TRACE(static_cast<int>(value.type()));
            SCOPED_TRACE(static_cast<int>(c.list.type()));
            const auto bytes = encodePropertyList(c.list);
            EXPECT_LT(bytes.size(), once + uses * c.bytesPerUse);
            const auto decoded = decodePropertyList(bytes);
            ASSERT_TRUE(decoded) << decoded.error;
            // Every use must decode as a full equal value, not as something left shared or empty.
            EXPECT_EQ(*decoded.value, c.list);
        }
    }
}

TEST(PropertyListTest, BadBytesGiveAnErrorNeverACrash) {
    for (const char* text : {"", "bplist00", "bplist0", "<?xml version=\"1.0\"?><plist><dict><key>a",
                             "not a property list at all"}) {
        const std::string s(text);
        const auto decoded = decodePropertyList(Data(s.begin(), s.end()));
        EXPECT_FALSE(decoded) << text;
        EXPECT_FALSE(decoded.error.empty()) << text;
    }
}

// Patches the first occurrence of a marker text in an encoded list.
Data patched(const Value& value, PropertyListFormat format, const std::string& marker,
             const std::string& with) {
    Data bytes = encodePropertyList(value, format);
    std::string text(bytes.begin(), bytes.end());
    // The marker must appear in the encoding. Otherwise find returns npos and replace throws.
    text.replace(text.find(marker), marker.size(), with);
    return Data(text.begin(), text.end());
}

TEST(PropertyListTest, TextsAndKeysWithNulAreKeptWhole) {
    // The length argument keeps the NUL and the byte after it; built from the literal alone, the
    // text would end at the NUL.
    const std::string a0x("a\0x", 3);
    const std::string a0y("a\0y", 3);
    const Value value(Dictionary{{a0x, Array{a0y, std::string("\0", 1), "plain"}},
                                 {a0y, std::string("gr\xc3\xbc\xc3\x9f\0e", 7)},
                                 {"ids", Array{a0x, a0y}}});
    const auto decoded = decodePropertyList(encodePropertyList(value));
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(*decoded.value, value);
    // The two ids differ only after a NUL, so reading them as C strings would make them equal.
    EXPECT_NE((*decoded.value)["ids"]->array()->at(0), (*decoded.value)["ids"]->array()->at(1))
        << "two ids that differ after a NUL stay two ids";

    // Another encoder's file with a NUL in a text under an unrelated key reads whole.
    const auto fromPlistlib = decodePropertyList(readFile(fixtures / "nul.bplist"));
    ASSERT_TRUE(fromPlistlib) << fromPlistlib.error;
    // The NUL sits in a value, in a key and beside ordinary entries; all must come back whole.
    EXPECT_EQ(*fromPlistlib.value, Value(Dictionary{{"note", std::string("before\0after", 12)},
                                                    {std::string("k\0\xc3\xa9", 4), 1},
                                                    {"members", Array{"Me", "Mum"}}}));

    // XML has no way to write a NUL, so the writer gives empty output for the whole list.
    EXPECT_TRUE(encodePropertyList(value, PropertyListFormat::xml).empty()) << "XML cannot hold a NUL";
}

TEST(PropertyListTest, RefusesInvalidTextAndNulInXml) {
    using F = PropertyListFormat;
    using namespace std::string_literals;
    // Each marker's zz is overwritten byte for byte in binary, so every length and offset in the
    // encoding stays valid. XML has no offsets, so its replacements may be longer.
    const Value keyed(Dictionary{{"kzz", 1}});
    const Value texted(Array{"vzz"});
    // Written as UTF-16: U+00E9, z, z.
    const Value wide(Array{"\xc3\xa9zz"});
    // The binary cases put bytes that are not valid UTF-8 into a key and into a text, and lone
    // surrogates into a UTF-16 text. The XML cases write a character reference to NUL in decimal
    // and in hex. Every case must be refused.
    const std::vector<Data> cases = {
        patched(keyed, F::binary, "kzz", "k\x9e\x9a"),
        patched(texted, F::binary, "vzz", "v\xc0\xaf"),
        // Lone surrogates: a low one with no high one before it, a high one with no low one after.
        patched(wide, F::binary, "\0z\0z"s, "\xdc\x00\0z"s),
        patched(wide, F::binary, "\0z\0z"s, "\xd8\x00\0z"s),
        patched(wide, F::binary, "\0z\0z"s, "\0z\xd8\x00"s),
        patched(keyed, F::xml, "kzz", "k&#0;z"),
        patched(texted, F::xml, "vzz", "v&#x000;z"),
    };
    for (const auto& bytes : cases) {
        const auto decoded = decodePropertyList(bytes);
        EXPECT_FALSE(decoded) << std::string(bytes.begin(), bytes.end());
    }
    // A reference to a character other than NUL must still be read.
    EXPECT_TRUE(decodePropertyList(patched(texted, F::xml, "vzz", "v&#10;z"))) << "other references stay";
}

TEST(PropertyListTest, TruncatedAndDamagedFilesNeverCrash) {
    // A fixed seed makes any failing damage repeat on every run.
    std::mt19937 random(20261216);
    for (const char* file : {"types.bplist", "types.xml"}) {
        const Data whole = readFile(fixtures / file);
        for (std::size_t length = 0; length < whole.size(); ++length) {
            // Every prefix of each fixture is decoded. A prefix may still decode, but a failed one
            // must carry an error.
            const auto decoded = decodePropertyList(Data(whole.begin(), whole.begin() + length));
            if (!decoded) {
                EXPECT_FALSE(decoded.error.empty());
            }
        }
        // 2000 rounds each overwrite one to four random bytes. Only the absence of a crash is
        // checked, not the result.
        for (int round = 0; round < 2000; ++round) {
            Data damaged = whole;
            for (int flips = 1 + round % 4; flips > 0; --flips)
                damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
            (void)decodePropertyList(damaged);
        }
    }
}

// A binary list of arrays where object i holds object next(i), the last one empty.
Data chainedArrays(std::uint32_t count, std::uint32_t (*next)(std::uint32_t, std::uint32_t)) {
    // Objects follow the header: 0xa1 starts an array holding one 4-byte reference and 0xa0 an
    // empty one. After them come a table of 4-byte offsets and the trailer.
    std::string bytes = "bplist00";
    std::vector<std::uint32_t> offsets;
    // Writes the low width bytes of v, most significant first; e.g. put32(5, 4) appends 00 00 00
    // 05.
    auto put32 = [&](std::uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
        const std::uint32_t child = next(i, count);
        // next returns count for the object that ends the chain, which is then written empty. loop
        // never returns count, so no object is empty and the references form a cycle.
        if (child == count) {
            bytes.push_back(static_cast<char>(0xa0));
        } else {
            bytes.push_back(static_cast<char>(0xa1));
            put32(child, 4);
        }
    }
    const std::uint64_t table = bytes.size();
    for (auto offset : offsets)
        put32(offset, 4);
    // The trailer is six zero bytes, offset and reference widths of 4, then three 8-byte numbers:
    // the object count, root object 0 and the offset table's position.
    bytes.append(6, '\0');
    bytes.push_back(4);
    bytes.push_back(4);
    put32(count, 8);
    put32(0, 8);
    put32(table, 8);
    return Data(bytes.begin(), bytes.end());
}

TEST(PropertyListTest, DeepOrCyclicListsAreRefusedWithoutExhaustingTheStack) {
    const auto chain = [](std::uint32_t i, std::uint32_t) { return i + 1; };
    const auto loop = [](std::uint32_t i, std::uint32_t n) { return (i + 1) % n; };
    // A chain 100 deep reads. A chain 200000 deep, a loop through three objects and one object
    // that refers to itself must each be refused with an error, without running the stack out.
    EXPECT_TRUE(decodePropertyList(chainedArrays(100, chain)));
    for (const Data& bytes : {chainedArrays(200000, chain), chainedArrays(3, loop), chainedArrays(1, loop)}) {
        const auto decoded = decodePropertyList(bytes);
        EXPECT_FALSE(decoded);
        EXPECT_FALSE(decoded.error.empty());
    }

    // XML arrays nested 600 and 200000 deep both give exactly the depth message. Arrays that are
    // only siblings, empty or not, read fine.
    for (int depth : {600, 200000}) {
        std::string xml = "<plist>";
        for (int i = 0; i < depth; ++i)
            xml += "<array>";
        for (int i = 0; i < depth; ++i)
            xml += "</array>";
        xml += "</plist>";
        EXPECT_EQ(decodePropertyList(Data(xml.begin(), xml.end())).error, "property list nested too deeply");
    }
    const std::string flat = "<plist><array><array/><dict/><array></array></array></plist>";
    EXPECT_TRUE(decodePropertyList(Data(flat.begin(), flat.end())));
}

// The text that many times over, by doubling: large inputs are made quickly in debug builds too.
std::string repeated(std::string_view text, int times) {
    // Copies the text once, then doubles it, appending at most what is still missing. E.g. 8 bytes
    // times 4 grows as 8, 16, 32. With times 0 the result is empty. reserve makes one allocation
    // for the whole result.
    const std::size_t size = text.size() * static_cast<std::size_t>(times);
    std::string out;
    out.reserve(size);
    out = text.substr(0, size);
    while (out.size() < size)
        out.append(out.data(), std::min(out.size(), size - out.size()));
    return out;
}

// XML whose closing tags stand where the reader passes over them (a comment, a CDATA section, a
// processing instruction, a document type, a quoted attribute value), followed by lists nested
// that deep: the nesting is counted as the reader counts it.
TEST(PropertyListTest, ClosingTagsTheReaderPassesOverDoNotHideDeepNesting) {
    struct Case {
        const char* name;
        const char* before; // the closing tags go between before and after
        const char* after;
        const char* end;
        const char* opening = "<array>";
        bool hides = true; // whether the closing tags are there at all
    };
    // In the first cases the closers sit where the reader skips them, so they must not cancel the
    // openers that follow. The last two add no closers: in one, the openers hold /> in a quoted
    // attribute; in the other, they follow an empty array.
    const Case cases[] = {
        {"comment", "<plist><!--", "-->", "</plist>"},
        {"comment inside a text", "<plist><array><string>a<!--", "--></string>", "</array></plist>"},
        {"CDATA inside a text", "<plist><array><string><![CDATA[", "]]></string>", "</array></plist>"},
        {"CDATA inside a key", "<plist><dict><key><![CDATA[", "]]></key>", "</dict></plist>"},
        {"processing instruction", "<?note ", "?><plist>", "</plist>"},
        {"processing instruction with a quoted end", "<?note \"?>\" ", "?><plist>", "</plist>"},
        {"document type with an internal subset", "<!DOCTYPE plist [<!ENTITY e \"", "\">]><plist>",
         "</plist>"},
        {"document type with a quoted end", "<!DOCTYPE plist \"]>\" [", "]><plist>", "</plist>"},
        {"attribute value", "<plist version=\"", "\">", "</plist>"},
        {"opening tags that look self-closing", "<plist>", "", "</plist>", "<array x=\"/>\">", false},
        {"an empty root the lists go into", "<plist><array/>", "", "</plist>", "<array>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = [&](int depth) {
            // The skipped closers come first, then depth openers and their real closers, then the
            // end. With hides false no skipped closers are added.
            return c.before + repeated("</array>", c.hides ? depth : 0) + c.after +
                   repeated(c.opening, depth) + repeated("</array>", depth) + c.end;
        };
        // Decodes through a span over the string's bytes, so the large text is not copied into
        // Data.
        const auto decode = [](const std::string& text) {
            return decodePropertyList(
                std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        };
        const auto deep = decode(document(200000));
        EXPECT_FALSE(deep);
        EXPECT_EQ(deep.error, "property list nested too deeply");
        // 513 levels are already refused, so the limit is checked near the boundary, not only at a
        // huge depth.
        EXPECT_EQ(decode(document(513)).error, "property list nested too deeply");
        // Shallow, the same text is an ordinary list, read whole.
        const std::string shallow = document(3);
        const auto decoded = decode(shallow);
        // Three levels read as an ordinary list, so the skipped closers neither count nor break
        // the parse.
        EXPECT_TRUE(decoded) << decoded.error << " in " << shallow;
    }
}

// Objects of hand-made binary lists, whose references are 4 bytes wide.
std::string bigEndian(std::uint64_t value, int width) {
    // Same byte order as put32 in chainedArrays: the low width bytes, most significant first.
    std::string out;
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    return out;
}
std::string arrayObject(std::uint32_t child, std::uint32_t references) {
    // Two marker bytes and a 4-byte count, then the same 4-byte child index as many times as the
    // count. E.g. arrayObject(1, 3000) is 6 + 12000 bytes.
    std::string out = "\xaf\x12" + bigEndian(references, 4);
    for (std::uint32_t i = 0; i < references; ++i)
        out += bigEndian(child, 4);
    return out;
}
std::string dataObject(std::uint32_t size) {
    // size bytes of 'x', after two marker bytes and the size in 4 bytes, like an array's count.
    return "\x4f\x12" + bigEndian(size, 4) + std::string(size, 'x');
}
// A binary list of the objects, object 0 the root.
Data binaryList(const std::vector<std::string>& objects) {
    std::string bytes = "bplist00";
    std::string table;
    for (const auto& object : objects) {
        // Each object's offset is recorded before the object is appended, so the table gives where
        // each one starts. The trailer has the same layout as chainedArrays'.
        table += bigEndian(bytes.size(), 4);
        bytes += object;
    }
    const std::size_t tableOffset = bytes.size();
    bytes += table + std::string(6, '\0') + "\x04\x04" + bigEndian(objects.size(), 8) + bigEndian(0, 8) +
             bigEndian(tableOffset, 8);
    return Data(bytes.begin(), bytes.end());
}

// The reader stops once its root is read: what follows, a second document or lists however
// deep, is never read, and the file is the root alone.
TEST(PropertyListTest, WhatFollowsTheRootIsNotRead) {
    // 200000 openers follow the root. They must cause no depth error, since reading stops once the
    // root is done.
    const std::string deep = repeated("<array>", 200000);
    const std::pair<std::string, Value> cases[] = {
        {"<plist><array><true/></array></plist>" + deep, Value(Array{true})},
        {"<array><true/></array>junk", Value(Array{true})},
        {"<plist><array/></plist><plist><array/></plist>" + deep, Value(Array{})},
    };
    for (const auto& [text, expected] : cases) {
        const auto decoded =
            decodePropertyList(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        ASSERT_TRUE(decoded) << decoded.error << " in " << text.substr(0, 60);
        EXPECT_EQ(*decoded.value, expected) << text.substr(0, 60);
    }
}

// A value shared by many references is made at each: what a small file makes is held to a few
// times the most its reader takes, counted in bytes, so it is refused before memory runs out.
TEST(PropertyListTest, SharedValuesCountAtEachReferenceAgainstTheReadersLimit) {
    // limit is 2^20 bytes. It is passed to the decoder as the most the reader takes.
    constexpr std::size_t limit = std::size_t{1} << 20;
    Dictionary underManyKeys;
    for (int i = 0; i < 1000; ++i)
        underManyKeys.emplace("key" + std::to_string(i), Data(1000, 7));
    struct Case {
        const char* name;
        Data bytes;
        std::size_t maximumSize;
        bool decodes;
    };
    const Case cases[] = {
        // 300 MB from 112 KB.
        {"references to one large data", binaryList({arrayObject(1, 3000), dataObject(100000)}), limit,
         false},
        // 360 MB from 101 KB.
        {"lists of references to lists",
         binaryList({arrayObject(1, 60), arrayObject(2, 60), dataObject(100000)}), limit, false},
        // 10^12 values from 12 KB.
        {"lists of many references to lists",
         binaryList({arrayObject(1, 1000), arrayObject(2, 1000), arrayObject(3, 1000), arrayObject(4, 1000),
                     dataObject(0)}),
         limit, false},
        // Counted before anything is made: refused at once, at the stores' limit too.
        {"references to one large data at the stores' limit",
         binaryList({arrayObject(1, 3000), dataObject(100000)}), fileLimits::userDefaults, false},
        {"lists of many references to lists at the stores' limit",
         binaryList({arrayObject(1, 1000), arrayObject(2, 1000), arrayObject(3, 1000), arrayObject(4, 1000),
                     dataObject(0)}),
         fileLimits::userDefaults, false},
        {"a few references to a small data", binaryList({arrayObject(1, 100), dataObject(1000)}), limit,
         true},
        {"the same past a smaller reader's limit", binaryList({arrayObject(1, 100), dataObject(1000)}), 10000,
         false},
        {"a value under many keys", encodePropertyList(Value(underManyKeys)), limit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodePropertyList(c.bytes, c.maximumSize);
        // Each refused case must give the sharing message, not some other failure.
        EXPECT_EQ(decoded.value.has_value(), c.decodes) << decoded.error;
        if (!c.decodes) {
            EXPECT_EQ(decoded.error,
                      "property list makes more than its reader takes (a part shared too many times)");
        }
    }
    const auto shared = decodePropertyList(binaryList({arrayObject(1, 100), dataObject(1000)}), limit);
    ASSERT_TRUE(shared) << shared.error;
    // The accepted shared case must expand into 100 separate copies of the 1000-byte data.
    EXPECT_EQ(*shared.value, Value(Array(100, Value(Data(1000, 'x')))));
    const auto keyed = decodePropertyList(encodePropertyList(Value(underManyKeys)), limit);
    ASSERT_TRUE(keyed) << keyed.error;
    EXPECT_EQ(*keyed.value, Value(underManyKeys));

    // A slot for each value and the bytes of each copy, each counted once: the list and its 100
    // copies decode within just that much, and not within less.
    const std::size_t made = sizeof(Value) * 101 + 100 * 1000;
    // made counts 101 Value slots and 100 copies of 1000 bytes. A limit of made/4, rounded up,
    // accepts the list and made/4 - 1 refuses it, so what the decoder makes is held to four times
    // its limit, counted exactly this way.
    EXPECT_TRUE(decodePropertyList(binaryList({arrayObject(1, 100), dataObject(1000)}), (made + 3) / 4));
    EXPECT_FALSE(decodePropertyList(binaryList({arrayObject(1, 100), dataObject(1000)}), made / 4 - 1));
}

} // namespace
} // namespace foundation
