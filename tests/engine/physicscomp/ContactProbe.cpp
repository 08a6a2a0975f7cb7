/*
 * Turns physics callbacks into text lines in one static log shared by all probes, so lines from
 * several objects stand in the order the calls arrived and remain until something empties the log.
 */
#include "ContactProbe.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace quill::test {

std::vector<std::string>& ContactProbe::log() {
    static std::vector<std::string> l;
    return l;
}

void ContactProbe::Record(const char* call, const Collider* other) {
    ++calls;
    log().push_back(name() + "." + call + "(" + (other ? other->name() : "none") + ")");
}

void ContactProbe::OnTriggerEnter(Collider* other) {
    Record("OnTriggerEnter", other);
}

void ContactProbe::OnTriggerExit(Collider* other) {
    Record("OnTriggerExit", other);
}

void ContactProbe::OnCollisionEnter(const Collision& collision) {
    lastCollision = collision;
    Record("OnCollisionEnter", collision.collider.get());
}

void ContactProbe::OnCollisionExit(const Collision& collision) {
    lastCollision = collision;
    Record("OnCollisionExit", collision.collider.get());
}

namespace {
// Registers the type during static initialisation, which lets scene JSON name ContactProbe as a
// component.
Registration<ContactProbe, Behaviour> probeType("ContactProbe", [](auto&) {});
}  // namespace

}  // namespace quill::test
