/*
 * Holds the single log shared by all probes and registers the type under names that scene files
 * can use.
 */
#include "Probe.h"

namespace quill::test {

std::vector<std::string>& Probe::log() {
    static std::vector<std::string> l;
    return l;
}

namespace {
Registration<Probe, Behaviour> probeType("Probe", [](auto& t) {
    t.Field("label", &Probe::label);
    t.Field("pings", &Probe::pings);
    t.Method("Ping", &Probe::Ping);
});
}  // namespace

}  // namespace quill::test
