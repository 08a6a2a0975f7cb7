/*
 * Registers the marker by name with no fields of its own.
 */
#include "packages/vehicle/KestroWheelCamera.h"

namespace quill {
namespace {
Registration<KestroWheelCamera, Behaviour> wheelCameraType("KestroWheelCamera", [](auto&) {});
}  // namespace
}  // namespace quill
