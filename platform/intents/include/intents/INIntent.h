#pragma once

#include "intents/Coding.h"
#include "intents/INObject.h"

#include <map>
#include <memory>
#include <string>

namespace intents {

// The base of every intent. Parameter values live in the intent's own parameter storage,
// keyed by parameter name; a subclass exposes them as typed properties.
class INIntent : public Coding {
public:
    INIntent() = default;
    // From an archive: the parameter storage as it was written. Parameter objects whose class
    // is unknown or refused are left out.
    explicit INIntent(const Coder& coder);

    std::string className() const override { return "INIntent"; }
    void encode(Coder& coder) const override;

protected:
    std::shared_ptr<INObject> parameterValue(const std::string& name) const;
    void setParameterValue(const std::string& name, std::shared_ptr<INObject> value);

private:
    std::map<std::string, std::shared_ptr<INObject>> parameters_;
};

} // namespace intents
