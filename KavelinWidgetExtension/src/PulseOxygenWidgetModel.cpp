/*
 * Encodes one member's widget model to a dictionary value and decodes it back. Also reads the map
 * of models that the app group stores under pulseOxygenWidgetModelsKey. Name, oxygen and heartRate
 * are required strings; image, oxygenTime and heartRateTime are optional. A single bad member
 * fails the whole map.
 */
#include "widget/PulseOxygenWidgetModel.h"

#include "widget/common/AppGroup.h"

namespace widget {

namespace {

constexpr const char* imageKey = "image";
constexpr const char* nameKey = "name";
constexpr const char* oxygenKey = "oxygen";
constexpr const char* heartRateKey = "heartRate";
constexpr const char* oxygenTimeKey = "oxygenTime";
constexpr const char* heartRateTimeKey = "heartRateTime";

// Null when the key is absent or its value is not a string.
const std::string* text(const foundation::Value& coded, const char* key) {
    const auto* value = coded[key];
    return value ? value->string() : nullptr;
}

// An optional field: absent is fine, present with the wrong type is not.
template <class T, class Read>
bool readOptional(const foundation::Value& coded, const char* key, std::optional<T>& field, Read read) {
    const auto* value = coded[key];
    if (!value)
        return true;
    auto read_value = read(*value);
    if (!read_value)
        return false;
    field = std::move(*read_value);
    return true;
}

} // namespace

foundation::Value PulseOxygenWidgetModel::encoded() const {
    foundation::Dictionary entries{{nameKey, foundation::Value(name)},
                                   {oxygenKey, foundation::Value(oxygen)},
                                   {heartRateKey, foundation::Value(heartRate)}};
    // Optional fields are written only when set, matching decode, which treats an absent key as
    // unset.
    if (image)
        entries[imageKey] = *image;
    if (oxygenTime)
        entries[oxygenTimeKey] = *oxygenTime;
    if (heartRateTime)
        entries[heartRateTimeKey] = *heartRateTime;
    return entries;
}

std::optional<PulseOxygenWidgetModel> PulseOxygenWidgetModel::decode(const foundation::Value& coded) {
    const auto* name = text(coded, nameKey);
    const auto* oxygen = text(coded, oxygenKey);
    const auto* heartRate = text(coded, heartRateKey);
    // A missing or non-string required field rejects the model.
    if (!name || !oxygen || !heartRate)
        return std::nullopt;
    // Optional fields start unset and are filled only from keys present in the value.
    PulseOxygenWidgetModel model{std::nullopt, *name, *oxygen, *heartRate, std::nullopt, std::nullopt};
    const auto data = [](const foundation::Value& v) {
        return v.data() ? std::optional<foundation::Data>(*v.data()) : std::nullopt;
    };
    const auto date = [](const foundation::Value& v) { return v.date(); };
    // An optional key holding the wrong type, such as an oxygenTime that is not a date, rejects
    // the model rather than leaving the field unset.
    if (!readOptional(coded, imageKey, model.image, data) ||
        !readOptional(coded, oxygenTimeKey, model.oxygenTime, date) ||
        !readOptional(coded, heartRateTimeKey, model.heartRateTime, date))
        return std::nullopt;
    return model;
}

namespace {

std::optional<WidgetModels> decodedModels(const foundation::Value& list) {
    const auto* entries = list.dictionary();
    if (!entries)
        return std::nullopt;
    WidgetModels models;
    // One box that fails to decode makes the whole map undecodable; there is no partial result.
    for (const auto& [id, coded] : *entries) {
        auto box = Box<PulseOxygenWidgetModel>::decode(coded);
        if (!box)
            return std::nullopt;
        models.emplace(id, std::move(*box));
    }
    return models;
}

} // namespace

std::shared_ptr<const WidgetModels> storedWidgetModels() {
    return storedAppGroupValue<WidgetModels, decodedModels>(pulseOxygenWidgetModelsKey);
}

WidgetModels loadWidgetModels() {
    return *storedWidgetModels();
}

bool storedWidgetModelsDecode(const foundation::Value& stored) {
    return appGroupValueDecodes<WidgetModels, decodedModels>(stored);
}

} // namespace widget
