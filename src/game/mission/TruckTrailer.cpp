#include "game/mission/TruckTrailer.h"

namespace quill {

namespace {
Registration<TruckTrailer, TowedTrailer> type("TruckTrailer", [](auto&) {});
}  // namespace

}  // namespace quill
