#include "game/mission/QuadTrailer.h"

namespace quill {

namespace {
Registration<QuadTrailer, TowedTrailer> type("QuadTrailer", [](auto&) {});
}  // namespace

}  // namespace quill
