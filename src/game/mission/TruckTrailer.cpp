/*
 * Registers the type with TowedTrailer as its base, adding no fields.
 */
#include "game/mission/TruckTrailer.h"

namespace quill {

namespace {
Registration<TruckTrailer, TowedTrailer> truckTrailerType("TruckTrailer", [](auto&) {});
}  // namespace

}  // namespace quill
