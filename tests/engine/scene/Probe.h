/*
 * A component that turns its lifecycle callbacks into text entries, so a test can compare their
 * exact order across several objects.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace quill::test {

// Records every lifecycle call as "<label>.<Call>" into one shared log.
class Probe : public Behaviour {
public:
    // Survives a world reset, so tests clear it before the part they check.
    static std::vector<std::string>& log();
    std::string label = "p";
    int pings = 0;

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void Ping() { ++pings; }

private:
    void Record(const char* call) { log().push_back(label + "." + call); }
};

}  // namespace quill::test
