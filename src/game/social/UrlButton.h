#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace quill {

// The settings panel's web-page button: records a design event, then opens `url`.
class UrlButton : public Behaviour {
public:
    std::string url;

    void OpenURL();
};

}  // namespace quill
