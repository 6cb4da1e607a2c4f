#pragma once

namespace analytics {

// The kinds of back end that AnalyticsManager::setup can build.
enum class AnalyticsProviderType { firebase = 0, amplitude = 1 };

} // namespace analytics
