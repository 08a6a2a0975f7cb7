/*
 * Takes the text out of a label when the component is enabled, then gives it back one letter at a
 * time from a coroutine while a sound plays. OnEnable has to copy the label into `message` before
 * clearing it, because TypeText reads only that copy.
 */
#include "game/session/AutoType.h"

#include <vector>

#include "engine/tween/Tween.h"

namespace quill {

namespace {
// The letters of a UTF-8 text: a letter is a lead byte with its continuation bytes, so no
// half-typed character ever shows.
std::vector<std::string> Letters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // Bytes of the form 10xxxxxx join the byte before them: "é" is C3 A9, so n grows to 2.
        // Starting at 1 also moves `i` past a stray continuation byte.
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}
}  // namespace

void AutoType::OnEnable() {
    message = messageText->text;
    messageText->text.clear();
    OpenPanel();
}

void AutoType::OpenPanel() {
    Tween::ScaleY(this, 1, 1);
    StartCoroutine(TypeText());
}

Routine AutoType::TypeText() {
    const std::vector<std::string> letters = Letters(message);
    for (const std::string& letter : letters) {
        // Starts the clip again if it ran out before the text did.
        if (!audioSource->isPlaying()) audioSource->Play();
        messageText->text += letter;
        ++count;
        if (size_t(count) == letters.size()) audioSource->Stop();
        co_await WaitForSeconds(letterPause);
    }
    // Reached one pause after the last letter, or at once for an empty message.
    audioSource->Stop();
}

namespace {
Registration<AutoType, Behaviour> autoTypeType("AutoType", [](auto& t) {
    t.Field("letterPause", &AutoType::letterPause);
    t.Field("messageText", &AutoType::messageText);
    t.Field("audioSource", &AutoType::audioSource);
    t.Field("message", &AutoType::message);
    t.Field("count", &AutoType::count);
    t.Method("OpenPanel", &AutoType::OpenPanel);
});
}  // namespace

}  // namespace quill
