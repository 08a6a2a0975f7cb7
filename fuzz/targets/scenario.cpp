// Scenario files, as `--scenario` reads them before anything runs.
#include "FuzzSupport.h"
#include "engine/runner/ScenarioError.h"
#include "engine/runner/ScenarioParser.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    try {
        (void)ScenarioParser::ParseText(fuzz::Text(data, size), "fuzz.json");
    } catch (const ScenarioError&) {
    }
    return 0;
}
