#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/LinkBox.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/script/Event.h"
#include "packages/textlinks/RichTextLayout.h"

namespace quill {

// Makes the <link="id">...</link> spans of a rich text clickable. The text box is given in
// screen space (y up): `position` is its bottom-left corner, `size` its extent; a UI binding
// copies them from the label's rect. Click() finds the link under a point and reports its id.
// Where the label's drawing knows its link boxes (SetLinkBoxes), they are hit-tested instead of
// the monospace grid, so a point finds the link where it was drawn.
class TextLinks : public Behaviour {
public:
    std::string text;
    float fontSize = 36;
    Vector2 position;
    Vector2 size;
    bool wordWrap = true;
    // Raised with the clicked link's id as its argument.
    Event onLinkClicked;

    // The layout of the current text and box (rebuilt when they change).
    const RichTextLayout& layout() const;
    // Index of the link under the point, or -1; and its id ("" when none).
    int FindLinkAt(Vector2 screenPoint) const;
    std::string LinkIdAt(Vector2 screenPoint) const;
    // A click at the point: when it hits a link with a non-empty id, remembers the id, raises
    // onLinkClicked and returns true.
    bool Click(Vector2 screenPoint);
    void ClickAt(float x, float y) { Click({x, y}); }
    const std::string& lastClickedLink() const { return lastClicked_; }
    // Boxes of the links as drawn (screen space, y up), in place of the grid; empty: the grid.
    void SetLinkBoxes(std::vector<LinkBox> boxes) { boxes_ = std::move(boxes); }
    const std::vector<LinkBox>& linkBoxes() const { return boxes_; }
    // A code listener that receives the id.
    int AddLinkListener(std::function<void(const std::string&)> listener);

private:
    mutable RichTextLayout layout_;
    mutable std::string builtText_;
    mutable float builtFontSize_ = -1;
    mutable Vector2 builtPosition_, builtSize_;
    mutable bool builtWrap_ = false;
    std::string lastClicked_;
    std::vector<LinkBox> boxes_;
};

}  // namespace quill
