/*
 * Lists the possible results of the dependency check and gives each one a readable name.
 */
#pragma once

namespace quill {

// The answer of the Firebase dependency check; only Available (0) lets the game use it.
enum class DependencyStatus {
    // The values after this count up from 0, so UnavailableDisabled is 1 and UnavailableOther is
    // 7; inserting one in the middle shifts those that follow.
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};

inline const char* NameOf(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        // Leaves the switch for the shared return below, which also names a number outside the
        // list, such as a cast 42, so the result is never null.
        case DependencyStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

}  // namespace quill
