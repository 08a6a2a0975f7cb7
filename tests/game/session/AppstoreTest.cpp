// The store-page opener and its test panel, over the store-page double and the local client.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/session/AppstoreHandler.h"
#include "game/session/AppstoreTestScene.h"
#include "services/journal/Journal.h"
#include "services/storepage/StorePage.h"
#include "services/storepage/StorePageDouble.h"

namespace quill::test {
namespace {

// Swaps the store-page service for a recording double, so a test can read which calls were made
// and with which address. The world, the handler's statics, the service and the journal are
// global, so they are reset here to keep one test from leaking into the next.
class Appstore : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        AppstoreHandler::ResetStatics();
        page = &StorePage::Install<StorePageDouble>();
    }
    void TearDown() override {
        World::Get().Reset();
        AppstoreHandler::ResetStatics();
        StorePage::Reset();
        Journal::Reset();
    }
    StorePageDouble* page = nullptr;
};

// One application id and the exact address expected for it.
struct AddressCase {
    const char* name;
    std::string appID;
    std::string url;
};
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}
class StoreAddress : public Appstore, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(StoreAddress, OpensTheDetailsPageThroughThePlugIn) {
    AppstoreHandler* opener = Singleton<AppstoreHandler>::Instance();
    ASSERT_NE(opener, nullptr);
    opener->openAppInStore(GetParam().appID);
    // The count is asserted first because the next lines index the first entry, and it also rules
    // out a second call.
    ASSERT_EQ(page->log.calls().size(), 1u);
    EXPECT_EQ(page->log.calls()[0]["call"], "OpenInAppStore");
    EXPECT_EQ(page->log.calls()[0]["url"], GetParam().url);
}

// The id is percent-encoded before it joins the address: & becomes %26, = becomes %3D and a space
// becomes %20. Left raw, the & in the second case would start a separate referrer parameter. An
// empty id still opens the page address, with nothing after the equals sign.
INSTANTIATE_TEST_SUITE_P(Cases, StoreAddress,
                         ::testing::Values(AddressCase{"PackageId", "com.quill.truckgame",
                                                       "market://details?id=com.quill.truckgame"},
                                           AddressCase{
                                               "QueryCannotBeAdded", "com.a&referrer=x y",
                                               "market://details?id=com.a%26referrer%3Dx%20y"},
                                           AddressCase{"Empty", "", "market://details?id="}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ButtonCase {
    const char* name;
    const char* button;
    bool opens;
};
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}
class TestPanel : public Appstore, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(TestPanel, OnlyViewAppOpensTheAndroidApp) {
    auto* panel = GameObject::Create("Panel")->AddComponent<AppstoreTestScene>();
    // Read before the field is overwritten, because this is the panel's own default.
    EXPECT_EQ(panel->m_appID_Android, Application::identifier);
    // Both ids differ from the default and from each other, so the address in the log shows which
    // field the button used.
    panel->m_appID_Android = "com.example.game";
    panel->m_appID_IOS = "id123";
    panel->OnButtonClick(GetParam().button);
    // The first count looks for the right address and the second for calls of any kind, so an
    // additional call with another address fails too.
    EXPECT_EQ(page->log.Count({{"url", "market://details?id=com.example.game"}}),
              GetParam().opens ? 1u : 0u);
    EXPECT_EQ(page->log.calls().size(), GetParam().opens ? 1u : 0u);
}

// Button names are matched with case, so "viewapp" does nothing, and neither does an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, TestPanel,
                         ::testing::Values(ButtonCase{"ViewApp", "ViewApp", true},
                                           ButtonCase{"OtherName", "viewapp", false},
                                           ButtonCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Appstore, PanelCopesWithNoOpenerOnceQuitting) {
    Destroy(Singleton<AppstoreHandler>::Instance()->gameObject());
    // The tick lets the destruction of the opener take effect before the panel asks for it.
    World::Get().Tick(1.0 / 60);
    auto* panel = GameObject::Create("Panel")->AddComponent<AppstoreTestScene>();
    panel->OnButtonClick("ViewApp");
    EXPECT_TRUE(page->log.calls().empty());
}

TEST_F(Appstore, LocalPlugInJournalsAndOpensTheAddress) {
    // Drops the double installed by SetUp, so that Get() below reaches the local client.
    StorePage::Reset();
    Journal::Clear();
    // The list of opened addresses may already hold entries from earlier tests, so the check is
    // for growth by one and not for a size of one.
    const size_t opened = Application::openedUrls().size();
    StorePage::Get().OpenInAppStore("market://details?id=com.quill.truckgame");
    // One call leaves two journal entries, one from the store page and one from the browser that
    // it hands the address to.
    EXPECT_EQ(Journal::Count({{"service", "storepage"},
                              {"call", "OpenInAppStore"},
                              {"url", "market://details?id=com.quill.truckgame"}}),
              1u);
    EXPECT_EQ(Journal::Count({{"service", "browser"},
                              {"call", "open"},
                              {"url", "market://details?id=com.quill.truckgame"}}),
              1u);
    ASSERT_EQ(Application::openedUrls().size(), opened + 1);
    EXPECT_EQ(Application::openedUrls().back(), "market://details?id=com.quill.truckgame");
}

}  // namespace
}  // namespace quill::test
