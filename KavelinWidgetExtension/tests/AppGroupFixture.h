/*
 * Test fixture for the app-group readers: each test writes values into the shared suite in the
 * forms the phone app uses, then calls the loaders. Members and models go through their own
 * encoded() methods and are stored as property-list data.
 */
#pragma once

#include "dispatch/Dispatch.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "foundation/testing/ScopedDataDirectory.h"
#include "widget/PulseOxygenWidgetModel.h"
#include "widget/common/AppGroup.h"
#include "widget/common/FamilyMemberIntentModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace widget::tests {

// A fresh app-group suite per test, written the way the phone app writes it.
class AppGroupTest : public ::testing::Test {
protected:
    // Runs queued dispatch work, such as posted notifications, before the fixture's members, the
    // data directory among them, are destroyed.
    void TearDown() override { dispatch::drain(); }

    static std::shared_ptr<foundation::UserDefaults> suite() {
        return foundation::UserDefaults::suite(appGroupSuiteName);
    }

    static void storeValue(const std::string& key, foundation::Value value) {
        suite()->set(std::move(value), key);
    }

    // A property list stored as data, as the phone app's encoder leaves it.
    static void storePropertyList(const std::string& key, const foundation::Value& list) {
        storeValue(key, foundation::encodePropertyList(list));
    }

    static void storeMembers(const std::vector<FamilyMemberIntentModel>& members) {
        foundation::Array items;
        for (const auto& member : members)
            items.push_back(member.encoded());
        storePropertyList(familyMemberModelsKey, items);
    }

    static void storeModels(const WidgetModels& models) {
        foundation::Dictionary entries;
        for (const auto& [id, box] : models)
            entries[id] = box.encoded();
        storePropertyList(pulseOxygenWidgetModelsKey, entries);
    }

    // Stores text as raw bytes, so an XML property list is stored as data, the way an encoded one
    // would be.
    static foundation::Value toData(const std::string& text) {
        return foundation::Data(text.begin(), text.end());
    }

    foundation::testing::ScopedDataDirectory dataDirectory_;
};

} // namespace widget::tests
