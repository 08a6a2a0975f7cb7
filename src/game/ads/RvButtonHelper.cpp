/*
 * Registers the empty marker type, with no fields or methods.
 */
#include "game/ads/RvButtonHelper.h"

namespace quill {

namespace {
Registration<RvButtonHelper, Behaviour> rvButtonHelperType("RvButtonHelper", [](auto&) {});
}  // namespace

}  // namespace quill
