/*
 * Keeps two process-wide logs and registers four methods by name under the type "UiProbe", so that
 * calls stored as a target and a method name can find them. Probes share the logs, which grow
 * until Clear empties both.
 */
#include "UiProbe.h"

#include "engine/scene/GameObject.h"

namespace quill::test {

std::vector<std::string>& UiProbe::log() {
    static std::vector<std::string> l;
    return l;
}

std::vector<UiProbe::PointerCall>& UiProbe::pointerLog() {
    static std::vector<PointerCall> l;
    return l;
}

void UiProbe::Clear() {
    log().clear();
    pointerLog().clear();
}

void UiProbe::Note(const char* what, const PointerEventData& d) {
    pointerLog().push_back({what, name(), d});
}

namespace {
Registration<UiProbe, Behaviour> uiProbeType("UiProbe", [](auto& t) {
    t.Method("Record", &UiProbe::Record);
    t.Method("Flag", &UiProbe::Flag);
    t.Method("Amount", &UiProbe::Amount);
    t.Method("Ping", &UiProbe::Ping);
});
}  // namespace

}  // namespace quill::test
