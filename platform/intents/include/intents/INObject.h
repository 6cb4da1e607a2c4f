#pragma once

#include "intents/Coding.h"

#include <optional>
#include <string>

namespace intents {

// A custom object offered as the value of an intent parameter: an identifier (may be absent),
// the text shown for it and an optional pronunciation hint.
class INObject : public Coding {
public:
    static constexpr const char* registeredClassName = "INObject";

    INObject(std::optional<std::string> identifier, std::string displayString,
             std::optional<std::string> pronunciationHint);
    INObject(std::optional<std::string> identifier, std::string displayString);
    // From an archive: the three fields as they were written.
    explicit INObject(const Coder& coder);

    const std::optional<std::string>& identifier() const { return identifier_; }
    const std::string& displayString() const { return displayString_; }
    const std::optional<std::string>& pronunciationHint() const { return pronunciationHint_; }

    std::string className() const override { return registeredClassName; }
    void encode(Coder& coder) const override;

private:
    std::optional<std::string> identifier_;
    std::string displayString_;
    std::optional<std::string> pronunciationHint_;
};

} // namespace intents
