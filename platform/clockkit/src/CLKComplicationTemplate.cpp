/*
 * Out-of-line `parts()` for the two templates whose parts can be absent. Each one lists the parts
 * that are present in a fixed order and leaves out null ones.
 */
#include "clockkit/CLKComplicationTemplate.h"

namespace clockkit {

std::vector<CLKTemplatePart> CLKComplicationTemplateGraphicCornerGaugeText::parts() const {
    // The gauge is always first and always listed, even if null. The texts then follow in leading,
    // trailing, outer order.
    std::vector<CLKTemplatePart> result{{"gaugeProvider", gaugeProvider_}};
    if (leadingTextProvider_)
        result.push_back({"leadingTextProvider", leadingTextProvider_});
    if (trailingTextProvider_)
        result.push_back({"trailingTextProvider", trailingTextProvider_});
    if (outerTextProvider_)
        result.push_back({"outerTextProvider", outerTextProvider_});
    return result;
}

std::vector<CLKTemplatePart> CLKComplicationTemplateGraphicBezelCircularText::parts() const {
    std::vector<CLKTemplatePart> result{
        {"circularTemplate", std::shared_ptr<const CLKComplicationTemplate>(circularTemplate_)}};
    if (textProvider_)
        result.push_back({"textProvider", textProvider_});
    return result;
}

} // namespace clockkit
