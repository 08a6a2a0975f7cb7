#pragma once

#include <nlohmann/json.hpp>

#include "engine/runner/Address.h"

namespace quill {

// Checks an address against the registered types before the run starts, so a misspelt type or
// field fails at once as a bad scenario (exit status 2) rather than in the middle of a run.
// What depends on the running game (session fields, which components an object has, fields of
// a derived type behind a base-typed reference) is left to the resolver.
class AddressChecker {
public:
    enum class Use {
        Read,      // expect, until, print
        Write,     // set: must be settable, and `value` must fit
        Object,    // move's target
        Position,  // move's "to"
    };
    // Throws ScenarioFailure (bad) naming the place.
    static void Check(const Address& address, Use use, const nlohmann::json* value = nullptr);
};

}  // namespace quill
