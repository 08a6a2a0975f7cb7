// In a window the kit's desktop devices follow the engine's input each frame; headless runs
// (and tests that press keys themselves) leave them alone until a scenario gives device input.
#include "engine/core/Application.h"
#include "engine/scene/World.h"
#include "engine/window/Controls.h"
#include "engine/window/Input.h"
#include "engine/window/InputEvents.h"
#include "packages/vehicle/KestroDesktopInput.h"

namespace quill {
namespace {

void CopyDevices() {
    if (Application::isHeadless && !InputEvents::anyDelivered()) return;
    using Key = KestroDesktopInput::Key;
    const std::pair<Key, const char*> keys[] = {
        {Key::Up, "up"},       {Key::Down, "down"}, {Key::Left, "left"},
        {Key::Right, "right"}, {Key::W, "w"},       {Key::A, "a"},
        {Key::S, "s"},         {Key::D, "d"},       {Key::Space, "space"}};
    for (auto& [key, name] : keys) KestroDesktopInput::SetKey(key, Input::GetKey(name));
    KestroDesktopInput::SetGamepad(
        Input::GetAxisRaw("Right Trigger"), Input::GetAxisRaw("Left Trigger"),
        Input::GetAxisRaw("Horizontal"), Controls::Held(Controls::Action::Handbrake) ? 1.0f : 0.0f);
}

const int hook = World::Get().AddHook(World::Phase::Input, CopyDevices);

}  // namespace
}  // namespace quill
