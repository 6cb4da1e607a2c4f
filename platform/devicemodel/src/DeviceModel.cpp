#include "devicemodel/DeviceModel.h"

#include <mutex>

namespace devicemodel {

namespace {

struct Setting {
    std::mutex mutex;
    std::string identifier;
};

Setting& setting() {
    static Setting* shared = new Setting; // never destroyed: read from any thread until exit
    return *shared;
}

} // namespace

std::string hardwareModelIdentifier() {
    std::lock_guard lock(setting().mutex);
    return setting().identifier;
}

void setHardwareModelIdentifier(std::string identifier) {
    std::lock_guard lock(setting().mutex);
    setting().identifier = std::move(identifier);
}

} // namespace devicemodel
