#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/script/Event.h"

namespace quill {

// The on-screen detach-trailer button. The kit knows no trailers: a press runs
// `onDetachTrailer` (content bindings and code listeners) and then the action the game
// installed in `detachAction`, each guarded; with neither, a press does nothing. A Button on
// the same object calls it by itself.
class KestroDetachTrailerButton : public Behaviour {
public:
    Event onDetachTrailer;
    static inline std::function<void()> detachAction;

    void DetachTrailer();

    void Start() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

}  // namespace quill
