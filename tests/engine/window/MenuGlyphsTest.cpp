// The shipped menu in every offered language draws each letter with a glyph of its own: no
// label falls back to ImGui's box or question mark (Arabic included, through its shaping).
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiGraphics.h"
#include "engine/window/ShapedScript.h"
#include "engine/window/TextLayout.h"
#include "engine/window/UiPainter.h"
#include "game/session/GameManager.h"
#include "packages/localization/LocalizationManager.h"

namespace quill::test {
namespace {

class MenuGlyphs : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    // Clears the global state that outlives a single test. It runs before and after each test and
    // also between languages, so no language sees what the one before it left.
    static void Fresh() {
        World::Get().Reset();
        PlayerPrefs::DeleteAll();
        GameManager::Instance() = GameManager();
        EventSystem::ResetState();
        LocalizationManager::Reset();
    }
    // The path is relative to a root object called Canvas. The result is null when no such root
    // has it.
    static GameObject* Find(const std::string& path) {
        for (GameObject* root : World::Get().AllRoots())
            if (root->name == "Canvas")
                if (Transform* t = root->transform()->Find(path)) return t->gameObject();
        return nullptr;
    }
    // Letters of the visible labels that the painter would draw with a stand-in glyph.
    std::vector<std::string> Missing(UiPainter& painter) {
        std::vector<std::string> missing;
        for (const UiGraphics::Item& item : UiGraphics::Collect()) {
            if (item.kind != UiGraphics::Item::Kind::Text) continue;
            for (const TextLayout::Piece& p :
                 TextLayout::Lay(item.runs, item.screenRect, item.alignment, item.pixelsPerUnit,
                                 *painter.font(), &painter.script())) {
                for (char32_t c : ShapedScript::Decode(p.text)) {
                    if (c == ' ' || c == '\n') continue;
                    const ImFontGlyph* g = painter.font()->FindGlyphNoFallback(ImWchar(c));
                    // ImGui may answer with its fallback glyph. That counts as missing unless the
                    // letter is the fallback character itself, which owns that glyph.
                    const bool standIn = g == painter.font()->FallbackGlyph &&
                                         ImWchar(c) != painter.font()->FallbackChar;
                    if (!g || standIn) {
                        char hex[16];
                        std::snprintf(hex, sizeof hex, "U+%04X", unsigned(c));
                        missing.push_back(item.object->name + ": " + hex);
                    }
                }
            }
        }
        return missing;
    }
};

TEST_F(MenuGlyphs, EveryOfferedLanguageHasAGlyphForEachLetterOfTheMenu) {
    UiPainter painter;
    if (!painter.hasTtfFace() || !painter.script().loaded())
        GTEST_SKIP() << "the fonts of fonts-dejavu-core and fonts-noto-core are not installed";
    // The codes are copied out first because Fresh resets the LocalizationManager inside the loop
    // below.
    std::vector<std::string> codes;
    for (const Language& l : LocalizationManager::languages())
        if (l.enabled) codes.push_back(l.code);
    // Keeps the test from passing with few or no languages to go through.
    ASSERT_GE(codes.size(), 7u);
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        Fresh();
        // The language is chosen after the reset and before the scene loads, so the menu comes up
        // in it.
        ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(code));
        SceneManager::LoadSceneNow("garage_scene");
        World::Get().Tick(1.0 / 60);
        // The empty name stands for the menu as loaded. Each panel is opened alone and closed
        // again before the next.
        for (const char* panel : {"", "LanguagePanel", "HowToPlay", "ExitDialog"}) {
            SCOPED_TRACE(panel);
            GameObject* opened = *panel ? Find(panel) : nullptr;
            if (opened) opened->SetActive(true);
            // A frame for the labels of a newly opened panel, before they are collected.
            World::Get().Tick(1.0 / 60);
            for (const std::string& m : Missing(painter)) ADD_FAILURE() << m;
            if (opened) opened->SetActive(false);
        }
    }
}

}  // namespace
}  // namespace quill::test
