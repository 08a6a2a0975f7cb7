/*
 * Checks and stores the kit's settings and offers them to reflection as static fields. Writes
 * through reflection run the same setters as direct calls, so a bad value throws before anything
 * changes. The mobile choice follows the controller type only when the new type is a mobile one,
 * so switching to another type keeps it for UseMobileController.
 */
#include "packages/vehicle/KestroSettings.h"

#include <stdexcept>
#include <string>

namespace quill {

void KestroSettings::SetControllerType(KestroControllerType type) {
    // The name list sets the valid range, so the enum values have to run from 0 without gaps, one
    // for each name.
    const int n = int(KestroControllerTypeNames().size());
    if (int(type) < 0 || int(type) >= n)
        throw std::invalid_argument("KestroSettings.controllerType: " + std::to_string(int(type)) +
                                    " is not a controller type");
    controllerType_ = type;
    if (IsMobileControllerType(type)) mobileType_ = type;
}

void KestroSettings::SetTiltSensitivity(float perMetrePerSecondSquared) {
    // The negated comparison also refuses NaN, which a plain "< 0" test would let through.
    if (!(perMetrePerSecondSquared >= 0))
        throw std::invalid_argument("KestroSettings.tiltSensitivity: must be 0 or more");
    tiltSensitivity_ = perMetrePerSecondSquared;
}

void KestroSettings::Reset() {
    // These repeat the initialisers in the header; change both together, or a reset differs from a
    // new run.
    controllerType_ = KestroControllerType::Keyboard;
    mobileType_ = KestroControllerType::TouchButtons;
    tiltSensitivity_ = 0.25f;
}

namespace {

// Static fields written through the setters, so a mobile type written by a script is also
// remembered as the mobile choice.
FieldInfo StaticProperty(std::string name, FieldType type, std::function<Value()> get,
                         std::function<void(const Value&)> set) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = std::move(type);
    f.isStatic = true;
    // The accessors are handed a component, but a static value belongs to none, so it is ignored.
    f.get = [get](const Component*) { return get(); };
    f.set = [set](Component*, const Value& v) { set(v); };
    return f;
}

Registration<KestroSettings, Component> settingsType("KestroSettings", [](auto&) {
    TypeInfo* info = TypeRegistry::Of<KestroSettings>();
    FieldType typeField(FieldType::Kind::Int);
    typeField.enumNames = KestroControllerTypeNames();
    info->fields.push_back(StaticProperty(
        "controllerType", typeField,
        [] { return ValueTraits<int>::To(int(KestroSettings::controllerType())); },
        [](const Value& v) {
            int x = 0;
            ValueTraits<int>::From(v, x, "KestroSettings.controllerType");
            // The cast accepts any number; the range check is left to SetControllerType.
            KestroSettings::SetControllerType(KestroControllerType(x));
        }));
    info->fields.push_back(StaticProperty(
        "mobileControllerType", typeField,
        [] { return ValueTraits<int>::To(int(KestroSettings::mobileControllerType())); },
        [](const Value&) {
            throw std::invalid_argument(
                "KestroSettings.mobileControllerType is read-only: set controllerType");
        }));
    // This marks the entry pushed just above, so it must stay before the next push_back.
    info->fields.back().readOnly = true;
    info->fields.push_back(StaticProperty(
        "tiltSensitivity", FieldType(FieldType::Kind::Float),
        [] { return ValueTraits<float>::To(KestroSettings::tiltSensitivity()); },
        [](const Value& v) {
            float x = 0;
            ValueTraits<float>::From(v, x, "KestroSettings.tiltSensitivity");
            KestroSettings::SetTiltSensitivity(x);
        }));
});

}  // namespace

}  // namespace quill
