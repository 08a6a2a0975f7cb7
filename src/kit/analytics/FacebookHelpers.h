#pragma once

namespace quill {

// Start-up of the Facebook service from the settings asset: `useFacebook` and the app id
// `facebookGameID`. Static, main thread only.
class FacebookHelpers {
public:
    static constexpr const char* kLocale = "en_US";
    static constexpr const char* kInitFailed = "Failed to Initialize the Facebook SDK";

    // Nothing when `useFacebook` is off; app activation when the service already runs;
    // otherwise starts it, with InitCallback as its completion.
    static void Initialize();
    // Activates the app once the service runs, else logs kInitFailed (the game goes on).
    static void InitCallback();
    // The service covering the game; nothing to do.
    static void OnHideUnity(bool isGameShown);
};

}  // namespace quill
