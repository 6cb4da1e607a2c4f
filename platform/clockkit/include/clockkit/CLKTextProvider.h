#pragma once

#include "uikit/UIColor.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace clockkit {

class CLKFormatTextProvider;

// Text that a complication template shows. A provider is filled in while a template is made and
// shared unchanged afterwards.
class CLKTextProvider {
public:
    virtual ~CLKTextProvider() = default;

    // The text as the face shows it.
    virtual std::string text() const = 0;

    const std::optional<uikit::UIColor>& tintColor() const { return tintColor_; }
    void setTintColor(std::optional<uikit::UIColor> color) { tintColor_ = std::move(color); }

    // A provider that fills the format's "%@" places with the given providers' texts, in order;
    // "%%" is a percent sign.
    static std::shared_ptr<CLKFormatTextProvider>
    textProvider(std::string format, std::vector<std::shared_ptr<const CLKTextProvider>> arguments);

private:
    std::optional<uikit::UIColor> tintColor_;
};

class CLKSimpleTextProvider final : public CLKTextProvider {
public:
    explicit CLKSimpleTextProvider(std::string text)
        : text_(std::move(text)) {}

    std::string text() const override { return text_; }

private:
    std::string text_;
};

class CLKFormatTextProvider final : public CLKTextProvider {
public:
    CLKFormatTextProvider(std::string format, std::vector<std::shared_ptr<const CLKTextProvider>> arguments)
        : format_(std::move(format))
        , arguments_(std::move(arguments)) {}

    std::string text() const override;

    const std::string& format() const { return format_; }
    const std::vector<std::shared_ptr<const CLKTextProvider>>& arguments() const { return arguments_; }

private:
    std::string format_;
    std::vector<std::shared_ptr<const CLKTextProvider>> arguments_;
};

} // namespace clockkit
