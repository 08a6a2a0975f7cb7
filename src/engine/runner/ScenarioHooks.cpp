/*
 * Builds the shared hook table on first use, also during static initialization.
 */
#include "engine/runner/ScenarioHooks.h"

namespace quill {

ScenarioHooks& ScenarioHooks::Get() {
    static ScenarioHooks hooks;
    return hooks;
}

}  // namespace quill
