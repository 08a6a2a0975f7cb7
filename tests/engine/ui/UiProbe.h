/*
 * A test component that turns bound calls into text entries and pointer events into copied
 * records, for a test to compare afterwards. The pointer handlers differ only in the label they
 * hand to Note; the bound methods write straight to log(). Both logs are static, so entries of
 * several probes mix in order of arrival, and only pointer records name their object.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace quill::test {

// Records what reaches it: bound calls as "Record:<arg>", "Flag:<bool>", "Amount:<float>" and
// pointer events with their data, into one shared log.
class UiProbe : public Behaviour,
                public IPointerDownHandler,
                public IDragHandler,
                public IPointerUpHandler,
                public IPointerClickHandler {
public:
    struct PointerCall {
        std::string what;  // Down, Drag, Up, Click
        std::string object;
        PointerEventData data;
    };
    static std::vector<std::string>& log();
    static std::vector<PointerCall>& pointerLog();
    static void Clear();

    void Record(std::string arg) { log().push_back("Record:" + arg); }
    void Flag(bool on) { log().push_back(std::string("Flag:") + (on ? "true" : "false")); }
    // std::to_string prints six decimals, so Amount(0.5f) logs "Amount:0.500000".
    void Amount(float v) { log().push_back("Amount:" + std::to_string(v)); }
    void Ping() { log().push_back("Ping"); }

    void OnPointerDown(const PointerEventData& d) override { Note("Down", d); }
    void OnDrag(const PointerEventData& d) override { Note("Drag", d); }
    void OnPointerUp(const PointerEventData& d) override { Note("Up", d); }
    void OnPointerClick(const PointerEventData& d) override { Note("Click", d); }

private:
    void Note(const char* what, const PointerEventData& d);
};

}  // namespace quill::test
