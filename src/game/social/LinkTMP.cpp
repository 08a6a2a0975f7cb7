#include "game/social/LinkTMP.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "packages/textlinks/TextLinks.h"

namespace quill {

void LinkTMP::OnPointerClick(const PointerEventData& eventData) {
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
