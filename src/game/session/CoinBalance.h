#pragma once

namespace quill {

// The coin balance under "PlayerEarning": every change reads the stored value, adds and writes
// it back at once. Nothing bounds it below.
class CoinBalance {
public:
    static int Get();
    // Adds `delta` (negative to spend) and returns the new balance.
    static int Add(int delta);
    static void Set(int value);
};

}  // namespace quill
