#pragma once

namespace quill {

// Implemented by components that pin limbs with inverse kinematics. Every frame, in the
// Animators phase, an animator with a controller calls OnAnimatorIK on each active and enabled
// component of its own object that implements this, after its state machine has moved on:
//   class MyBiker : public quill::Behaviour, public quill::IAnimatorIKHandler { ... };
class IAnimatorIKHandler {
public:
    virtual ~IAnimatorIKHandler() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace quill
