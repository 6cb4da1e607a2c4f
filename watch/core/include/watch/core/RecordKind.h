#pragma once

#include "watch/core/HeartRate.h"
#include "watch/core/HeartRateDataSource.h"
#include "watch/core/OxygenSaturation.h"
#include "watch/core/OxygenSaturationDataSource.h"
#include "watch/core/WatchConnectivityService.h"
#include "watch/core/WatchConnectivityServiceDelegate.h"
#include "watch/core/WatchValueStore.h"

namespace watch {

// What differs between the two kinds of reading, for the code written once for both: where
// the list is stored, the keys the phone uses, the delegate calls the phone link makes, the
// screen interface, and whether the kind carries "lastMeasuredOxygenDate".
template <class Record> struct RecordKind;

// The two lists the watch keeps; a change event names one.
enum class RecordList { oxygenSaturations, heartRates };

template <> struct RecordKind<OxygenSaturation> {
    using DataSource = OxygenSaturationDataSource;
    static constexpr const char* storedKey = keys::watchOxygenSaturationsData;
    static constexpr const char* phoneRecordKey = WatchConnectivityService::Keys::addNewOxygen;
    static constexpr const char* phoneListKey = WatchConnectivityService::Keys::addNewOxygens;
    static constexpr const char* phoneRemoveKey = WatchConnectivityService::Keys::removeOxygenKey;
    static constexpr const char* forceLoadListKey = WatchConnectivityService::Keys::oxygenSaturations;
    static constexpr auto didReceiveList = &WatchConnectivityServiceDelegate::didReceiveOxygenSaturations;
    static constexpr auto didReceiveRecord = &WatchConnectivityServiceDelegate::didReceiveOxygenSaturation;
    static constexpr auto didRemove = &WatchConnectivityServiceDelegate::didRemoveOxygenSaturation;
    static constexpr RecordList list = RecordList::oxygenSaturations;
    // Changes move "lastMeasuredOxygenDate".
    static constexpr bool tracksLastMeasuredDate = true;
};

template <> struct RecordKind<HeartRate> {
    using DataSource = HeartRateDataSource;
    static constexpr const char* storedKey = keys::watchHeartRateData;
    static constexpr const char* phoneRecordKey = WatchConnectivityService::Keys::addHeartRate;
    static constexpr const char* phoneListKey = WatchConnectivityService::Keys::addNewHeartRates;
    static constexpr const char* phoneRemoveKey = WatchConnectivityService::Keys::removeHeartRateKey;
    static constexpr const char* forceLoadListKey = WatchConnectivityService::Keys::heartRates;
    static constexpr auto didReceiveList = &WatchConnectivityServiceDelegate::didReceiveHeartRates;
    static constexpr auto didReceiveRecord = &WatchConnectivityServiceDelegate::didReceiveHeartRate;
    static constexpr auto didRemove = &WatchConnectivityServiceDelegate::didRemoveHeartRate;
    static constexpr RecordList list = RecordList::heartRates;
    static constexpr bool tracksLastMeasuredDate = false;
};

} // namespace watch
