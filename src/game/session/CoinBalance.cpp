#include "game/session/CoinBalance.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/store/PlayerPrefs.h"
#include "game/session/PrefKeys.h"

namespace quill {

int CoinBalance::Get() {
    return PlayerPrefs::GetInt(PrefKeys::PlayerEarning);
}

int CoinBalance::Add(int delta) {
    // Clamped to the int range rather than wrapping round into a huge debt or fortune.
    const int64_t sum = int64_t(Get()) + delta;
    const int balance = int(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    PlayerPrefs::SetInt(PrefKeys::PlayerEarning, balance);
    return balance;
}

void CoinBalance::Set(int value) {
    PlayerPrefs::SetInt(PrefKeys::PlayerEarning, value);
}

}  // namespace quill
