#pragma once

#include "AnalyticsProvider.h"

#include <memory>
#include <optional>
#include <vector>

namespace analytics::detail {

using ProviderList = std::vector<std::shared_ptr<AnalyticsProvider>>;

// The manager's one piece of state: the back ends in set-up order, absent until the first
// set-up.
std::optional<ProviderList>& providers();

} // namespace analytics::detail
