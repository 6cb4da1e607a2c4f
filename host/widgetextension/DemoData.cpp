/*
 * Turns a JSON demo file into DemoData, provides a fixed built-in demo, and writes either one into
 * the app-group suite. readDemoData reads the file with a size cap and passes its text to
 * parseDemoData. parseDemoData checks the root keys and each list item with one Reader, and the
 * Reader's first error becomes the returned DemoDataError. The Reader also reads each named photo
 * once, keeps it inside the demo file's folder and adds up the bytes that all copies would take.
 * writeDemoData encodes every part first, then replaces the four keys in one update and posts the
 * change notification on the main queue.
 */
#include "DemoData.h"

#include "cli/InputFile.h"
#include "cli/JsonInput.h"
#include "dispatch/Dispatch.h"
#include "foundation/Escaping.h"
#include "foundation/Files.h"
#include "foundation/ISO8601.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "widget/common/AppGroup.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <map>
#include <string_view>

namespace widgetextension {

namespace {

using nlohmann::json;

// Demo photos come from disk and go into the app-group suite; a file larger than the suite may
// be is refused rather than read.
constexpr std::size_t maximumPhotoBytes = foundation::fileLimits::userDefaults;
// A demo file is a few members by hand; anything near this is not one.
constexpr std::uintmax_t maximumDemoFileBytes = 16 * 1024 * 1024;

// Shared by one whole parse: it holds the folder that photo names are resolved against, the first
// error message, the photos read so far and their running byte total. Every check returns false on
// failure, so a chain of checks joined by && stops at the first one that fails.
struct Reader {
    std::filesystem::path baseDirectory;
    std::string error;
    // Each photo file is read once, however many members name it, by its resolved name.
    std::map<std::filesystem::path, foundation::Data> photos{};
    // The photos named so far, as the suite's reader will make them: a copy for each member.
    std::size_t photoBytes = 0;

    // Only the first message is kept, so a later failing check in the same chain cannot hide the
    // cause the caller reports. It always returns false, so a check can end with return fail(...).
    bool fail(std::string message) {
        if (error.empty())
            error = std::move(message);
        return false;
    }

    // A key the format does not know is refused, not ignored: a misspelt "oxygenTime" would
    // otherwise silently store no date.
    bool onlyKeys(const json& object, std::initializer_list<std::string_view> known,
                  const std::string& where) {
        // Stops at the first unknown key, in the order the JSON object lists its keys.
        for (const auto& [key, value] : object.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                return fail(where + ": unknown key " + foundation::quotedText(key));
        return true;
    }

    // The key is required: a missing key, a number or a null all fail. On failure out is left
    // unchanged.
    bool text(const json& object, const char* key, const std::string& where, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string())
            return fail(where + ": " + foundation::quotedText(key) + " must be a text");
        out = it->get<std::string>();
        return true;
    }

    // A missing or null date is allowed and leaves out untouched, so a new model keeps it empty. A
    // string that dateFromISO8601 cannot parse is refused with the same message as a non-string.
    bool date(const json& object, const char* key, const std::string& where,
              std::optional<foundation::Date>& out) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return true;
        if (!it->is_string())
            return fail(where + ": " + foundation::quotedText(key) +
                        " must be a date text like 2026-12-16T08:30:00Z");
        out = foundation::dateFromISO8601(it->get<std::string>());
        if (!out)
            return fail(where + ": " + foundation::quotedText(key) +
                        " must be a date text like 2026-12-16T08:30:00Z");
        return true;
    }

    // An absent or null image leaves out empty. Otherwise the name is checked as text, then for
    // its shape, then for where it resolves to, and only then is the file read or taken from the
    // cache.
    bool photo(const json& object, const std::string& where, std::optional<foundation::Data>& out) {
        const auto it = object.find("image");
        if (it == object.end() || it->is_null())
            return true;
        if (!it->is_string())
            return fail(where + ": \"image\" must be a file name");
        const std::filesystem::path relative(it->get<std::string>());
        // The file name comes from the demo file: it may only name a file beside or below it.
        if (relative.empty() || relative.is_absolute() || relative.has_root_name())
            return fail(where + ": \"image\" must be a relative file name");
        // Checking each path component catches "..", for example in "a/../../x", before anything
        // on disk is touched.
        for (const auto& part : relative)
            if (part == "..")
                return fail(where + ": \"image\" must not leave the demo file's folder");
        // A symbolic link may still lead out: the name is resolved and must stay in the folder.
        std::error_code ec;
        // An empty base directory (a demo file named without a folder) stands for the current
        // directory. weakly_canonical follows links in the parts that exist, so the later prefix
        // test compares real locations.
        const auto folder =
            std::filesystem::weakly_canonical(baseDirectory.empty() ? "." : baseDirectory, ec);
        const auto path =
            ec ? std::filesystem::path() : std::filesystem::weakly_canonical(folder / relative, ec);
        if (ec)
            return fail(where + ": cannot read the photo " + foundation::escapedText(relative.string()) +
                        ": " + ec.message());
        // The image must lie inside the folder when the folder's components are a prefix of the
        // image path's components. For folder /demo, "pics/a.png" resolves to /demo/pics/a.png and
        // passes; if pics links to /etc, the path is /etc/a.png, the mismatch stops at the first
        // component, and the image is refused.
        const auto inside = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
        if (inside.first != folder.end())
            return fail(where + ": \"image\" must not leave the demo file's folder (" +
                        foundation::escapedText(relative.string()) + " leads to " +
                        foundation::escapedText(path.string()) + ")");
        // The cache is keyed by the resolved path, so "a.png" and "./a.png" share one read.
        auto photo = photos.find(path);
        if (photo == photos.end()) {
            // The limit is passed to readInputFile, so it is not up to this code to read an
            // oversized photo.
            auto read = cli::readInputFile(path, maximumPhotoBytes);
            if (const auto* error = std::get_if<cli::InputFileError>(&read))
                return fail(where + ": cannot read the photo " + foundation::escapedText(relative.string()) +
                            ": " + error->reason);
            const auto& bytes = std::get<std::string>(read);
            photo = photos.emplace(path, foundation::Data(bytes.begin(), bytes.end())).first;
        }
        // Refused before the copy is made: past its limit the suite could not be read back.
        if (photo->second.size() > maximumPhotoBytes - photoBytes)
            return fail(where + ": with the photo " + foundation::escapedText(relative.string()) +
                        " the demo's photos come to more than " + std::to_string(maximumPhotoBytes) +
                        " bytes, more than the app-group suite holds");
        // photoBytes never exceeds maximumPhotoBytes, so the subtraction in the test above cannot
        // wrap. Each member that names a photo adds its size again: with a limit of 100, 60 bytes
        // already counted and a 50-byte photo, the photo is refused.
        photoBytes += photo->second.size();
        out = photo->second;
        return true;
    }

    // Fills out in a fixed order: key check, name, oxygen, heartRate, the two dates, then the
    // image. Fields set before a failure stay set, but the caller throws the model away on
    // failure.
    bool model(const json& object, const std::string& where, widget::PulseOxygenWidgetModel& out) {
        if (!object.is_object())
            return fail(where + " must be an object");
        return onlyKeys(object, {"name", "oxygen", "heartRate", "oxygenTime", "heartRateTime", "image"},
                        where) &&
               text(object, "name", where, out.name) && text(object, "oxygen", where, out.oxygen) &&
               text(object, "heartRate", where, out.heartRate) &&
               date(object, "oxygenTime", where, out.oxygenTime) &&
               date(object, "heartRateTime", where, out.heartRateTime) && photo(object, where, out.image);
    }
};

} // namespace

// Returns at the first problem. The source text appears only in the invalid-JSON message; every
// other message names a place in the document such as familyMemberModels[2].
DemoDataResult parseDemoData(std::string_view text, const std::filesystem::path& baseDirectory,
                             std::string_view source) {
    auto parsed = cli::parseJsonInput(text);
    if (const auto* reason = std::get_if<std::string>(&parsed))
        return DemoDataError{std::string(source) + ": not valid JSON: " + *reason};
    const json root = std::move(std::get<json>(parsed));
    if (!root.is_object())
        return DemoDataError{"the demo file must hold one JSON object"};
    // The photo cache starts empty and the byte count at zero, so the photo limit applies to this
    // one demo only.
    Reader reader{baseDirectory, {}};
    // Only the four suite keys are allowed at the root, and each of them is optional.
    if (!reader.onlyKeys(root,
                         {widget::familyMemberModelsKey, widget::pulseOxygenWidgetModelsKey,
                          widget::isOnboardingPresentedKey, widget::idSelectedFamilyMemberKey},
                         "the demo file"))
        return DemoDataError{reader.error};
    DemoData demo;

    // An empty list is kept as an empty list, not as absent, so writing it stores an empty list
    // instead of removing the key.
    if (const auto it = root.find(widget::familyMemberModelsKey); it != root.end()) {
        if (!it->is_array())
            return DemoDataError{"\"familyMemberModels\" must be a list"};
        demo.familyMembers.emplace();
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& item = (*it)[i];
            const std::string where = "familyMemberModels[" + std::to_string(i) + "]";
            if (!item.is_object())
                return DemoDataError{where + " must be an object"};
            widget::FamilyMemberIntentModel member;
            // Both id and name are required text. Neither is checked for duplicates.
            if (!reader.onlyKeys(item, {"id", "name"}, where) || !reader.text(item, "id", where, member.id) ||
                !reader.text(item, "name", where, member.name))
                return DemoDataError{reader.error};
            demo.familyMembers->push_back(std::move(member));
        }
    }
    // Each key of this object is a member id. Its box may leave out "value", and it is then stored
    // with no value set.
    if (const auto it = root.find(widget::pulseOxygenWidgetModelsKey); it != root.end()) {
        if (!it->is_object())
            return DemoDataError{"\"pulseOxygenWidgetModels\" must be an object keyed by member id"};
        demo.widgetModels.emplace();
        for (const auto& [id, box] : it->items()) {
            const std::string where = "pulseOxygenWidgetModels[" + foundation::quotedText(id) + "]";
            if (!box.is_object())
                return DemoDataError{where + " must be an object"};
            if (!reader.onlyKeys(box, {"value"}, where))
                return DemoDataError{reader.error};
            widget::Box<widget::PulseOxygenWidgetModel> stored;
            if (const auto value = box.find("value"); value != box.end()) {
                widget::PulseOxygenWidgetModel model;
                if (!reader.model(*value, where + ".value", model))
                    return DemoDataError{reader.error};
                stored.value = std::move(model);
            }
            // Because the JSON object has unique keys, emplace never meets an id that is already
            // present here.
            demo.widgetModels->emplace(id, std::move(stored));
        }
    }
    // When the key is absent the flag keeps its default of false.
    if (const auto it = root.find(widget::isOnboardingPresentedKey); it != root.end()) {
        if (!it->is_boolean())
            return DemoDataError{"\"isOnboardingPresented\" must be true or false"};
        demo.isOnboardingPresented = it->get<bool>();
    }
    if (const auto it = root.find(widget::idSelectedFamilyMemberKey); it != root.end()) {
        if (!it->is_string())
            return DemoDataError{"\"idSelectedFamilyMember\" must be a text"};
        demo.idSelectedFamilyMember = it->get<std::string>();
    }
    return demo;
}

// The size cap is for the demo file itself. Photos are read later, against the file's parent
// folder: for a plain "demo.json" that folder is empty and is taken as the current directory.
DemoDataResult readDemoData(const std::filesystem::path& file) {
    const auto read = cli::readInputFile(file, maximumDemoFileBytes);
    if (const auto* error = std::get_if<cli::InputFileError>(&read))
        return DemoDataError{error->message};
    return parseDemoData(std::get<std::string>(read), file.parent_path(),
                         foundation::escapedText(file.string()));
}

// The dates are fixed so that the pictures look the same on every run. The at helper returns an
// optional date, matching the model's date fields.
DemoData builtInDemoData() {
    const auto at = [](const char* text) { return foundation::dateFromISO8601(text); };
    DemoData demo;
    // Three members are listed but only the first two get widget models, so the third has none
    // stored.
    demo.familyMembers = std::vector<widget::FamilyMemberIntentModel>{
        {"anna-1", "Anna"}, {"ben-2", "Ben"}, {"carla-3", "Carla"}};
    demo.widgetModels.emplace();
    // The second model's heart rate is an empty text with no date, which gives an oxygen-only
    // record.
    demo.widgetModels->emplace(
        "anna-1",
        widget::Box<widget::PulseOxygenWidgetModel>{widget::PulseOxygenWidgetModel{
            std::nullopt, "Anna", "97", "72", at("2026-12-16T08:30:00Z"), at("2026-12-16T08:31:00Z")}});
    demo.widgetModels->emplace("ben-2",
                               widget::Box<widget::PulseOxygenWidgetModel>{widget::PulseOxygenWidgetModel{
                                   std::nullopt, "Ben", "93", "", at("2026-12-15T21:05:00Z"), std::nullopt}});
    demo.isOnboardingPresented = true;
    demo.idSelectedFamilyMember = "anna-1";
    return demo;
}

// Returns the update's result. It fails early only when the suite cannot be opened, and in that
// case nothing is posted.
foundation::WriteResult writeDemoData(const DemoData& demo) {
    const auto defaults = widget::appGroupDefaults();
    if (!defaults)
        return {foundation::FileError{widget::appGroupSuiteName, "the app-group suite cannot be opened"}};
    // A stored list that does not decode is kept aside before the demo replaces it.
    defaults->setValueCheck(widget::familyMemberModelsKey, widget::storedFamilyMemberModelsDecode);
    defaults->setValueCheck(widget::pulseOxygenWidgetModelsKey, widget::storedWidgetModelsDecode);
    // Coded before the lock is taken; then the four keys change in one locked write, so that a
    // reader or another writer sees the whole demo before or after, never a mix of two.
    std::optional<foundation::Value> members;
    // An absent list stays nullopt, so replace below erases its key instead of writing an empty
    // value.
    if (demo.familyMembers) {
        foundation::Array list;
        for (const auto& member : *demo.familyMembers)
            list.push_back(member.encoded());
        members = foundation::Value(foundation::encodePropertyList(list));
    }
    std::optional<foundation::Value> models;
    if (demo.widgetModels) {
        foundation::Dictionary byId;
        for (const auto& [id, box] : *demo.widgetModels)
            byId[id] = box.encoded();
        models = foundation::Value(foundation::encodePropertyList(byId));
    }
    std::optional<foundation::Value> selected;
    if (demo.idSelectedFamilyMember)
        selected = foundation::Value(*demo.idSelectedFamilyMember);
    // Sets the key when the demo has a value and removes it otherwise. Removing a key that is not
    // there changes nothing.
    const auto replace = [](foundation::Dictionary& contents, const std::string& key,
                            const std::optional<foundation::Value>& value) {
        if (value)
            contents[key] = *value;
        else
            contents.erase(key);
    };
    // All four keys change inside this one callback, and the callback only does work that cannot
    // fail, since all encoding happened above.
    const auto result = defaults->update([&](foundation::Dictionary& contents) {
        replace(contents, widget::familyMemberModelsKey, members);
        replace(contents, widget::pulseOxygenWidgetModelsKey, models);
        // The onboarding flag is always written, because DemoData holds it as a plain bool with no
        // absent state.
        contents[widget::isOnboardingPresentedKey] = foundation::Value(demo.isOnboardingPresented);
        replace(contents, widget::idSelectedFamilyMemberKey, selected);
        return true;
    });
    // The onboarding flag was written: its observers hear of it on the main queue, as from the
    // suite's own setter.
    dispatch::mainQueue().async(
        [] { foundation::NotificationCenter::defaultCenter().post(widget::shortcutsChangedName()); });
    // The notification has already been queued at this point, whatever the update returned.
    return result;
}

} // namespace widgetextension
