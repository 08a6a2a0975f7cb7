/*
 * Registers QuadTrailer with TowedTrailer as base, adding no fields.
 */
#include "game/mission/QuadTrailer.h"

namespace quill {

namespace {
Registration<QuadTrailer, TowedTrailer> quadTrailerType("QuadTrailer", [](auto&) {});
}  // namespace

}  // namespace quill
