#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/script/Event.h"

namespace quill {

class Text;

// Keeps one text in the current language: on enable and after every language change it looks
// up `term`, shows the translation in the Text on its own object (when it has one) and hands it
// to `onLocalize` (for any other receiver, which gets the translation as its argument).
class Localize : public Behaviour {
public:
    // Shows `termOrText` (a key, or an English source text of the tables) on `text` in the
    // current language: through the Localize beside it when there is one, so the text follows
    // later language changes, else once.
    static void Show(Text& text, const std::string& termOrText);

    std::string term;
    Event onLocalize;

    const std::string& translation() const { return translation_; }
    void SetTerm(const std::string& newTerm);
    // Looks the term up again and raises onLocalize.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string translation_;
    int listener_ = 0;
};

}  // namespace quill
