/*
 * Maps a screen point to a link of a rich text and raises an event with that link's id. Click asks
 * LinkIdAt, which asks FindLinkAt; that tests the drawn link boxes if any are set, and otherwise
 * the cached text layout. Both ways give an index into the layout's links.
 */
#include "packages/textlinks/TextLinks.h"

namespace quill {

const RichTextLayout& TextLinks::layout() const {
    // Exact comparison: any edit to the fields rebuilds.
    bool same = builtFontSize_ == fontSize && builtText_ == text && builtWrap_ == wordWrap &&
                builtPosition_.x == position.x && builtPosition_.y == position.y &&
                builtSize_.x == size.x && builtSize_.y == size.y;
    // builtFontSize_ starts at -1, so the first call with a positive size builds the layout.
    if (!same) {
        layout_ =
            RichTextLayout(text, fontSize, Rect{position.x, position.y, size.x, size.y}, wordWrap);
        builtText_ = text;
        builtFontSize_ = fontSize;
        builtPosition_ = position;
        builtSize_ = size;
        builtWrap_ = wordWrap;
    }
    return layout_;
}

int TextLinks::FindLinkAt(Vector2 screenPoint) const {
    if (boxes_.empty()) return layout().FindLinkAt(screenPoint);
    const auto& links = layout().links();
    // A box whose id matches no link is passed over and later boxes are still tried. Links sharing
    // an id all resolve to the first of them.
    for (const LinkBox& box : boxes_) {
        if (!box.rect.Contains(screenPoint)) continue;
        for (size_t i = 0; i < links.size(); ++i)
            if (links[i].id == box.id) return int(i);
    }
    return -1;
}

std::string TextLinks::LinkIdAt(Vector2 screenPoint) const {
    const int index = FindLinkAt(screenPoint);
    return index < 0 ? std::string() : layout().links()[size_t(index)].id;
}

bool TextLinks::Click(Vector2 screenPoint) {
    std::string id = LinkIdAt(screenPoint);
    if (id.empty()) return false;
    // Stored before Invoke, because listeners from AddLinkListener read lastClicked_, not the
    // event's argument.
    lastClicked_ = id;
    Value arg = Value::String(id);
    onLinkClicked.Invoke(&arg);
    return true;
}

int TextLinks::AddLinkListener(std::function<void(const std::string&)> listener) {
    // The event lives in this component, so the listener never outlives `this`.
    return onLinkClicked.AddListener([this, listener] { listener(lastClicked_); });
}

namespace {
Registration<TextLinks, Behaviour> textLinksType("TextLinks", [](auto& t) {
    t.Field("text", &TextLinks::text);
    t.Field("fontSize", &TextLinks::fontSize);
    t.Field("position", &TextLinks::position);
    t.Field("size", &TextLinks::size);
    t.Field("wordWrap", &TextLinks::wordWrap);
    t.Field("onLinkClicked", &TextLinks::onLinkClicked);
    t.template ReadOnly<std::string>("lastClickedLink",
                                     [](const TextLinks& l) { return l.lastClickedLink(); });
    // ClickAt drops Click's result, so a caller by this name isn't told whether a link was hit.
    t.Method("ClickAt", &TextLinks::ClickAt);
});
}  // namespace

}  // namespace quill
