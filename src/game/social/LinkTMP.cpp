/*
 * Turns a click on a label into an opened web address. Each click first copies the label's present
 * state into TextLinks, then asks it which link lies under the pointer, and opens that link's id
 * behind the scheme.
 */
#include "game/social/LinkTMP.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/textlinks/TextLinks.h"

namespace quill {

void LinkTMP::SyncFromLabel() {
    TextLinks* links = textMessage.get();
    if (!links) return;
    if (const Text* label = links->GetComponent<Text>()) {
        links->text = label->text;
        links->fontSize = float(label->fontSize);
        // Where the label's links are drawn (or, headless, would be).
        links->SetLinkBoxes(label->LinkBoxes());
    }
    if (const RectTransform* rect = links->GetComponent<RectTransform>()) {
        const Rect r = rect->GetWorldRect();
        links->position = {r.x, r.y};
        links->size = {r.width, r.height};
    }
}

void LinkTMP::OnPointerClick(const PointerEventData& eventData) {
    SyncFromLabel();
    // Has to follow the sync: the index counts into the layout built from the text just copied,
    // and -1 means that no link was hit.
    const int index = textMessage->FindLinkAt(eventData.position);
    if (index == -1) return;
    const std::string& id = textMessage->layout().links()[size_t(index)].id;
    if (id.empty()) return;
    Debug::Log("Open link " + id);
    Application::OpenURL(kScheme + id);
}

namespace {
Registration<LinkTMP, Behaviour> linkTmpType("LinkTMP", [](auto& t) {
    t.Field("textMessage", &LinkTMP::textMessage);
});
}  // namespace

}  // namespace quill
