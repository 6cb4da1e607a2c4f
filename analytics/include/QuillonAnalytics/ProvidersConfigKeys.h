#pragma once

namespace analytics {

// Keys of the set-up configuration. amplitudeApiKey carries the service's API key; the mere
// presence of firebaseDeviceID enables the firebase back end.
enum class ProvidersConfigKeys { amplitudeApiKey = 0, firebaseDeviceID = 1 };

} // namespace analytics
