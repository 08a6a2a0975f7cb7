#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/IPointerClickHandler.h"

namespace quill {

class TextLinks;

// Makes the links of a rich-text label clickable: a click on a link whose id is not empty
// opens "http://" + id in the browser. The text package knows no UI: before each hit test the
// label's text, font size, screen rectangle and link boxes (Text and RectTransform on the text
// package's object, when there) are copied into it.
class LinkTMP : public Behaviour, public IPointerClickHandler {
public:
    static constexpr const char* kScheme = "http://";

    Ref<TextLinks> textMessage;

    void OnPointerClick(const PointerEventData& eventData) override;
    // Copies the label into the text package's component.
    void SyncFromLabel();
};

}  // namespace quill
