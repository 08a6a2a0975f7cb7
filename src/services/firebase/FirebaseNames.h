#pragma once

namespace quill {

// Firebase Analytics' standard event and parameter names, as its client library names them.
struct FirebaseNames {
    static constexpr const char* EventLevelStart = "level_start";
    static constexpr const char* EventLevelEnd = "level_end";
    static constexpr const char* EventAdImpression = "ad_impression";

    static constexpr const char* ParameterLevelName = "level_name";
    static constexpr const char* ParameterValue = "value";
    static constexpr const char* ParameterAdPlatform = "ad_platform";
    static constexpr const char* ParameterAdSource = "ad_source";
    static constexpr const char* ParameterAdUnitName = "ad_unit_name";
    static constexpr const char* ParameterAdFormat = "ad_format";
    static constexpr const char* ParameterCurrency = "currency";
};

}  // namespace quill
