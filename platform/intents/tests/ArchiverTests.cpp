/*
 * Round-trips intents through archivedData and unarchivedObject. The tests cover secure-coding
 * refusal on both the writing and the reading side, bytes that must give no object, bounded
 * nesting, and fields of the wrong type.
 */
#include "foundation/PropertyList.h"
#include "intents/Archiver.h"
#include "intents/INIntent.h"
#include "intents/INObject.h"
#include "intents/ObjectRuntime.h"

#include <gtest/gtest.h>

namespace intents {
namespace {

using foundation::Dictionary;
using foundation::Value;

// An intent with one object parameter, and an object class that refuses secure coding.
class TestIntent final : public INIntent {
public:
    TestIntent() = default;
    explicit TestIntent(const Coder& coder)
        : INIntent(coder) {}
    std::string className() const override { return "TestIntent"; }
    std::shared_ptr<INObject> thing() const { return parameterValue("thing"); }
    void setThing(std::shared_ptr<INObject> value) { setParameterValue("thing", std::move(value)); }
};

class InsecureObject final : public INObject {
public:
    using INObject::INObject;
    std::string className() const override { return "InsecureObject"; }
};

// Registered during static initialization, so both classes are known before any test runs.
const ClassRegistration testIntent("TestIntent", SecureCoding::supported,
                                   [](const Coder& c) { return std::make_shared<TestIntent>(c); });
const ClassRegistration insecure("InsecureObject", SecureCoding::unsupported,
                                 [](const Coder& c) { return std::make_shared<InsecureObject>(c); });

// Both classes support secure coding, so the archive is made and all three fields come back.
// Asking for INObject gives null because the root is a TestIntent.
TEST(ArchiverTest, objectsComeBackWithTheirFields) {
    TestIntent intent;
    intent.setThing(std::make_shared<INObject>("id-1", "Thing", "thing"));
    const auto data = archivedData(intent, RequiringSecureCoding::yes);
    ASSERT_TRUE(data);
    const auto back = unarchivedObject<TestIntent>(*data, RequiringSecureCoding::yes);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->thing());
    EXPECT_EQ(back->thing()->identifier(), "id-1");
    EXPECT_EQ(back->thing()->displayString(), "Thing");
    EXPECT_EQ(back->thing()->pronunciationHint(), "thing");
    EXPECT_EQ(unarchivedObject<INObject>(*data, RequiringSecureCoding::yes), nullptr)
        << "the root is an intent";
}

// Writing with secure coding is refused because archivable meets "InsecureObject". Without it the
// archive is made. Reading it securely, ObjectRuntime::make refuses that class and INIntent drops
// the parameter, but the intent itself still decodes.
TEST(ArchiverTest, classesWithoutSecureCodingAreRefusedWhenItIsRequired) {
    TestIntent intent;
    intent.setThing(std::make_shared<InsecureObject>("x", "X"));
    EXPECT_FALSE(archivedData(intent, RequiringSecureCoding::yes));
    const auto data = archivedData(intent, RequiringSecureCoding::no);
    ASSERT_TRUE(data);
    const auto secure = unarchivedObject<TestIntent>(*data, RequiringSecureCoding::yes);
    ASSERT_TRUE(secure);
    EXPECT_EQ(secure->thing(), nullptr) << "the refused parameter is left out";
    const auto plain = unarchivedObject<TestIntent>(*data, RequiringSecureCoding::no);
    ASSERT_TRUE(plain && plain->thing());
    EXPECT_EQ(plain->thing()->className(), "InsecureObject");
}

TEST(ArchiverTest, bytesThatAreNoArchiveGiveNothing) {
    const auto archive = [](Value root) {
        return foundation::encodePropertyList(
            Dictionary{{"$archiver", Value("KavelinKeyedArchiver")}, {"$root", root}});
    };
    // Builds 41 levels of intents, each holding the next as its "thing" parameter. Decoding stops
    // at 32 levels, so the deepest parameter read is absent and the root still comes back.
    Value deep = Dictionary{{"$class", Value("TestIntent")}};
    // Deeper than the unarchiver follows.
    for (int i = 0; i < 40; ++i)
        deep =
            Dictionary{{"$class", Value("TestIntent")}, {"parameters", Value(Dictionary{{"thing", deep}})}};
    // Each case must give null: empty bytes, a six-byte stub, a root that is not a dictionary, no
    // archiver marker, an unregistered class, a non-text class name, and a root that is no object.
    const foundation::Data cases[] = {
        {},
        {'b', 'p', 'l', 'i', 's', 't'},
        foundation::encodePropertyList(Value("text")),
        foundation::encodePropertyList(
            Dictionary{{"$root", Value(Dictionary{{"$class", Value("INObject")}})}}),
        archive(Dictionary{{"$class", Value("NoSuchClass")}}),
        archive(Dictionary{{"$class", Value(5)}}),
        archive(Value("not an object")),
    };
    for (const auto& data : cases)
        EXPECT_EQ(unarchivedObject(data, RequiringSecureCoding::yes), nullptr);
    // Deep nesting neither crashes nor recurses without end.
    const auto nested = unarchivedObject<TestIntent>(archive(deep), RequiringSecureCoding::yes);
    EXPECT_TRUE(nested);
}

// An integer identifier reads as absent and a dictionary display string reads as "", yet the
// object still decodes.
TEST(ArchiverTest, mistypedFieldsReadAsAbsent) {
    const auto data = foundation::encodePropertyList(
        Dictionary{{"$archiver", Value("KavelinKeyedArchiver")},
                   {"$root", Value(Dictionary{{"$class", Value("INObject")},
                                              {"identifier", Value(12)},
                                              {"displayString", Value(Dictionary{})}})}});
    const auto object = unarchivedObject<INObject>(data, RequiringSecureCoding::yes);
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->identifier());
    EXPECT_EQ(object->displayString(), "");
}

} // namespace
} // namespace intents
