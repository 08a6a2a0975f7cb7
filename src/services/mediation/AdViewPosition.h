/*
 * Names nine screen anchors for ad views and turns each into its text, for example for call
 * records.
 */
#pragma once

namespace quill {

// Where a banner or medium rectangle sits on the screen.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

inline const char* AdViewPositionName(AdViewPosition p) {
    // Without a default case, compilers can warn when a new enumerator has no name here.
    switch (p) {
        case AdViewPosition::TopLeft:
            return "TopLeft";
        case AdViewPosition::TopCenter:
            return "TopCenter";
        case AdViewPosition::TopRight:
            return "TopRight";
        case AdViewPosition::Centered:
            return "Centered";
        case AdViewPosition::CenterLeft:
            return "CenterLeft";
        case AdViewPosition::CenterRight:
            return "CenterRight";
        case AdViewPosition::BottomLeft:
            return "BottomLeft";
        case AdViewPosition::BottomCenter:
            return "BottomCenter";
        case AdViewPosition::BottomRight:
            return "BottomRight";
    }
    // Reached only by a value outside the enumerators, such as a cast from 9.
    return "?";
}

}  // namespace quill
