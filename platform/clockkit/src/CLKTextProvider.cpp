/*
 * Builds text from a format whose %@ places are filled in order by the text of argument providers,
 * with %% giving one literal percent sign. Any other character is copied as it is, and that
 * includes a lone or trailing %.
 */
#include "clockkit/CLKTextProvider.h"

namespace clockkit {

std::shared_ptr<CLKFormatTextProvider>
CLKTextProvider::textProvider(std::string format,
                              std::vector<std::shared_ptr<const CLKTextProvider>> arguments) {
    return std::make_shared<CLKFormatTextProvider>(std::move(format), std::move(arguments));
}

std::string CLKFormatTextProvider::text() const {
    std::string result;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format_.size(); ++i) {
        if (format_[i] == '%' && i + 1 < format_.size()) {
            if (format_[i + 1] == '@') {
                // A place without a provider stays empty.
                if (next < arguments_.size() && arguments_[next])
                    result += arguments_[next]->text();
                // The argument index moves on even when a place stays empty, so later places keep
                // their own arguments. For example, "%@ and %@" with only "one" gives "one and ".
                ++next;
                ++i;
                continue;
            }
            if (format_[i + 1] == '%') {
                result += '%';
                ++i;
                continue;
            }
        }
        result += format_[i];
    }
    return result;
}

} // namespace clockkit
