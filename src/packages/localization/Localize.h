#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/script/Event.h"

namespace quill {

// Keeps one text in the current language: on enable and after every language change it looks
// up `term` and hands the translation to `onLocalize` (bound in content to a text's setter,
// which receives the translation as its argument).
class Localize : public Behaviour {
public:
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
