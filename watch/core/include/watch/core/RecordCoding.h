#pragma once

#include "foundation/PropertyList.h"
#include "foundation/Value.h"

#include <optional>
#include <vector>

namespace watch {

// Stored lists are binary property lists: one array, one dictionary per record.
template <class Record> foundation::Data encodeRecords(const std::vector<Record>& records) {
    foundation::Array array;
    array.reserve(records.size());
    for (const auto& record : records)
        array.push_back(record.encoded());
    return foundation::encodePropertyList(foundation::Value(std::move(array)));
}

// All or nothing: one record that does not decode makes the whole list undecodable.
template <class Record> std::optional<std::vector<Record>> decodeRecords(const foundation::Data& bytes) {
    auto decoded = foundation::decodePropertyList(bytes);
    if (!decoded)
        return std::nullopt;
    const foundation::Array* array = decoded.value->array();
    if (!array)
        return std::nullopt;
    std::vector<Record> records;
    records.reserve(array->size());
    for (const auto& entry : *array) {
        auto record = Record::decoded(entry);
        if (!record)
            return std::nullopt;
        records.push_back(std::move(*record));
    }
    return records;
}

// Records from a list the phone sent: nothing unless the value is an array whose every entry
// is a dictionary; entries that are not valid records are skipped.
template <class Record>
std::optional<std::vector<Record>> recordsFromDictionaries(const foundation::Value& value) {
    const foundation::Array* array = value.array();
    if (!array)
        return std::nullopt;
    for (const auto& entry : *array)
        if (!entry.dictionary())
            return std::nullopt;
    std::vector<Record> records;
    for (const auto& entry : *array)
        if (auto record = Record::fromDictionary(*entry.dictionary()))
            records.push_back(std::move(*record));
    return records;
}

} // namespace watch
