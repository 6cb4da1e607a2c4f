#pragma once

#include <cstddef>

namespace watch {

// What the record store tells the screen that shows the blood-oxygen list. Always called on
// the main queue.
class OxygenSaturationDataSource {
public:
    virtual ~OxygenSaturationDataSource() = default;
    // The record that stood at this position of the stored list has been removed.
    virtual void remove(std::size_t at) = 0;
    // A record has been added (or received again); the newest is at the head of the list.
    virtual void insertNewest() = 0;
    // The list has been replaced as a whole.
    virtual void reload() = 0;
};

} // namespace watch
