/*
 * Gives INObject its three text fields and their archiving. It registers the class with secure
 * coding supported, so the unarchiver can rebuild it through ObjectRuntime.
 */
#include "intents/INObject.h"

#include "intents/ObjectRuntime.h"

namespace intents {

namespace {
constexpr const char* identifierKey = "identifier";
constexpr const char* displayStringKey = "displayString";
constexpr const char* pronunciationHintKey = "pronunciationHint";

// Runs during static initialization, before any archive is read.
const ClassRegistration registration(INObject::registeredClassName, SecureCoding::supported,
                                     [](const Coder& coder) { return std::make_shared<INObject>(coder); });
} // namespace

INObject::INObject(std::optional<std::string> identifier, std::string displayString,
                   std::optional<std::string> pronunciationHint)
    : identifier_(std::move(identifier))
    , displayString_(std::move(displayString))
    , pronunciationHint_(std::move(pronunciationHint)) {}

INObject::INObject(std::optional<std::string> identifier, std::string displayString)
    : INObject(std::move(identifier), std::move(displayString), std::nullopt) {}

// A missing or non-text display string becomes ""; the optional fields stay absent.
INObject::INObject(const Coder& coder)
    : identifier_(coder.decodeString(identifierKey))
    , displayString_(coder.decodeString(displayStringKey).value_or(""))
    , pronunciationHint_(coder.decodeString(pronunciationHintKey)) {}

// Absent optional fields are not written, so they decode as absent again; the display string is
// always written.
void INObject::encode(Coder& coder) const {
    if (identifier_)
        coder.encode(*identifier_, identifierKey);
    coder.encode(displayString_, displayStringKey);
    if (pronunciationHint_)
        coder.encode(*pronunciationHint_, pronunciationHintKey);
}

} // namespace intents
