#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/IPointerClickHandler.h"

namespace quill {

class TextLinks;

// Makes the links of a rich-text label clickable: a click on a link whose id is not empty
// opens "http://" + id in the browser.
class LinkTMP : public Behaviour, public IPointerClickHandler {
public:
    static constexpr const char* kScheme = "http://";

    Ref<TextLinks> textMessage;

    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace quill
