/*
 * Registers DoubleDecker by name with an empty field list, because the class has no members.
 */
#include "game/mission/DoubleDecker.h"

#include "engine/script/TypeInfo.h"

namespace quill {

namespace {
Registration<DoubleDecker, Behaviour> doubleDeckerType("DoubleDecker", [](auto&) {});
}  // namespace

}  // namespace quill
