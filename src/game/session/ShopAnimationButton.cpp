/*
 * Starts a ping-pong colour tween to green on enable; there is no matching cancel on disable here.
 */
#include "game/session/ShopAnimationButton.h"

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace quill {

void ShopAnimationButton::OnEnable() {
    Tween::Color(this, Color::green(), 0.3f).SetLoopPingPong();
}

namespace {
Registration<ShopAnimationButton, Behaviour> shopButtonType("ShopAnimationButton", [](auto& t) {
    t.Field("rect", &ShopAnimationButton::rect);
});
}  // namespace

}  // namespace quill
