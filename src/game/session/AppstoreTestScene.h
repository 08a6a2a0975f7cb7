#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace quill {

// A test button panel for the store-page opener: "ViewApp" opens the Android app's page.
class AppstoreTestScene : public Behaviour {
public:
    std::string m_appID_IOS;
    std::string m_appID_Android;

    AppstoreTestScene();

    void OnButtonClick(const std::string& buttonName);
};

}  // namespace quill
