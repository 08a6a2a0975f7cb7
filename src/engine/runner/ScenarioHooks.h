#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/runner/ScenarioStep.h"

namespace quill {

class GameObject;

// Where the game, the publisher kit and the packages plug the parts of the scenario language
// the engine cannot know into the runner. Each slot is installed once by its owner (typically
// from a static registration next to the class); a scenario that uses a form whose slot is
// empty fails with "... is not built yet" (exit status 1).
//
// Slots may throw std::invalid_argument for a request that cannot mean anything (an unknown
// session field, a value of the wrong kind): the run stops as a bad scenario (status 2).
struct ScenarioHooks {
    // The session record (GameManager). `sessionGet` returns the field's value as JSON;
    // `sessionSet` replaces it (top-level "session" and `set` of `session.field`).
    std::function<nlohmann::json(const std::string& field)> sessionGet;
    std::function<void(const std::string& field, const nlohmann::json& value)> sessionSet;

    // The object the player controls now (the follow camera's target, or the helicopter while
    // its controls are on); nullptr when there is none.
    std::function<GameObject*()> player;

    // Every outside-service journal entry so far, as flat JSON objects.
    std::function<std::vector<nlohmann::json>()> journal;

    // Scripts the simulated ad network from now on (top-level "ads" before start, and the
    // "ads" step).
    std::function<void(const AdsScript&)> ads;

    // Held inputs of the player's vehicle and of the helicopter. The runner sets them, runs the
    // step's seconds of game time, then calls the slot again with every input at 0.
    std::function<void(const DriveInput&)> drive;
    std::function<void(const FlyInput&)> fly;

    // One autopilot tick, called before every frame of an "autopilot" step; returns true once
    // the mission-complete dialog is active.
    std::function<bool()> autopilot;
    // What the autopilot is doing, named in the message of an "autopilot" step that times out.
    std::function<std::string()> autopilotStatus;

    // Presses the button on `object` for "click" when no component type "Button" is
    // registered; returns false when the object has no button.
    std::function<bool(GameObject& object)> press;

    // What covers the whole screen now (a full-screen ad), named for the failure of a tap it
    // swallows; empty when nothing does.
    std::function<std::string()> screenCover;

    // Windowed: saves the next drawn frame as a PNG (the "screenshot" step runs that frame).
    // Empty headless.
    std::function<void(const std::string& file)> screenshot;

    // The listener volume, for "audio.volume" when no static field AudioListener.volume is
    // registered.
    std::function<float()> audioVolumeGet;
    std::function<void(float)> audioVolumeSet;

    // Start-up. The runner fills in `startScene` (the scenario's "start") before the first
    // scene wakes. While `gameOpensStartScene` is false the runner itself loads that scene
    // after the first frame; the game's Starter sets it to true (at registration) and from
    // then on opens `startScene`, when set, instead of its own scene, reading it in Start or
    // later. Either way the steps begin on the first frame on which that scene is active.
    std::optional<std::string> startScene;
    bool gameOpensStartScene = false;

    static ScenarioHooks& Get();
};

}  // namespace quill
