#pragma once

#include <cstddef>

namespace watch {

// What the record store tells the screen that shows the heart-rate list; the same calls as
// OxygenSaturationDataSource, always on the main queue.
class HeartRateDataSource {
public:
    virtual ~HeartRateDataSource() = default;
    virtual void remove(std::size_t at) = 0;
    virtual void insertNewest() = 0;
    virtual void reload() = 0;
};

} // namespace watch
