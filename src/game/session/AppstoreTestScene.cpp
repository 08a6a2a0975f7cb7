#include "game/session/AppstoreTestScene.h"

#include "engine/core/Application.h"
#include "game/session/AppstoreHandler.h"

namespace quill {

// Unless the scene says otherwise, the app's own page.
AppstoreTestScene::AppstoreTestScene() : m_appID_Android(Application::identifier) {}

void AppstoreTestScene::OnButtonClick(const std::string& buttonName) {
    if (buttonName != "ViewApp") return;
    // None once the app is quitting.
    if (AppstoreHandler* opener = Singleton<AppstoreHandler>::Instance())
        opener->openAppInStore(m_appID_Android);
}

namespace {
Registration<AppstoreTestScene, Behaviour> appstoreTestType("AppstoreTestScene", [](auto& t) {
    t.Field("m_appID_IOS", &AppstoreTestScene::m_appID_IOS);
    t.Field("m_appID_Android", &AppstoreTestScene::m_appID_Android);
    t.Method("OnButtonClick", &AppstoreTestScene::OnButtonClick);
});
}  // namespace

}  // namespace quill
