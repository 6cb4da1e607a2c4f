#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace analyticsclient {

// A request that changes user properties: set, set-once and add operations, kept in the order
// they were made. A later operation of the same kind on the same property replaces an earlier
// one, as the service reads them.
class Identify {
public:
    enum class Operation { set, setOnce, add };
    using OperationValue = std::variant<std::string, std::int64_t, float>;

    struct Entry {
        Operation operation;
        std::string property;
        OperationValue value;
        bool operator==(const Entry&) const = default;
    };

    Identify& set(std::string property, std::string value);
    Identify& setOnce(std::string property, std::string value);
    Identify& add(std::string property, std::int64_t value);
    Identify& add(std::string property, float value);

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

    // The operation keys of the service: "$set", "$setOnce", "$add".
    static const char* operationKey(Operation operation);

private:
    std::vector<Entry> entries_;
};

} // namespace analyticsclient
