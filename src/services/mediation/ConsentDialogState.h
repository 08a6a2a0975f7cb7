#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// Whether the consent question applies to this player, as the service reports it at start.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

inline const char* ConsentDialogStateName(ConsentDialogState s) {
    switch (s) {
        case ConsentDialogState::Applies:
            return "Applies";
        case ConsentDialogState::DoesNotApply:
            return "DoesNotApply";
        case ConsentDialogState::Unknown:
            break;
    }
    return "Unknown";
}

// By name or by number (0, 1, 2); nothing for anything else.
inline std::optional<ConsentDialogState> ConsentDialogStateFromName(std::string_view name) {
    if (name == "Unknown" || name == "0") return ConsentDialogState::Unknown;
    if (name == "Applies" || name == "1") return ConsentDialogState::Applies;
    if (name == "DoesNotApply" || name == "2") return ConsentDialogState::DoesNotApply;
    return std::nullopt;
}

}  // namespace quill
