#pragma once
#include <string>

namespace quill {

class Component;
class GameObject;

// Mission parts from elsewhere in the game that the trailer and damage components call - the
// controller `NGameController`, its mission scripts `NMissionController`, the checkpoint
// follower `MissionPathFollower` - reached by their registered type, field and method names, so
// these components build and run before and without them. A missing type, component or
// reference reads as nothing; a field of the wrong kind is logged once per name.
class MissionLinks {
public:
    // `NGameController.Instance`, or null.
    static Component* GameController();
    // `carParkingPrefab` of the NMissionController on missions[GameManager.missionNumber].
    static GameObject* CurrentParkingTarget();
    // SecondPath() on the MissionPathFollower of `go`, when it has one.
    static void SecondPath(GameObject* go);

    // Reflected reads and writes on a component; null `c` reads as nothing.
    static GameObject* ObjectField(const Component* c, const std::string& field);
    static GameObject* ListObjectField(const Component* c, const std::string& field, int index);
    static Component* ComponentOn(const GameObject* go, const std::string& typeName);
};

}  // namespace quill
