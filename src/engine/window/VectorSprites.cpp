/*
 * Draws small one-colour pictures as ImGui shapes, looked up by sprite name, so they need no image
 * file. Draw finds the name in Table, fits a centred square into the image's corners and hands a
 * Pen with that mapping to the picture's function, which places its shapes in a unit square. Pen
 * turns those coordinates into screen pixels, so pictures follow the image's size and rotation.
 * UiPainter asks Has first and paints an ordinary image when the name is unknown. The table and
 * the name list are built on first use and shared by later calls.
 */
#include "engine/window/VectorSprites.h"

#include <imgui.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>

namespace quill {

namespace {

constexpr float kPi = 3.14159265f;

// Draws in the picture's unit square (x right, y down) mapped onto the image's corners.
struct Pen {
    // Held by reference, so a Pen must not outlive the draw list; Draw makes one for a single
    // picture. Draw also fills these fields by position, so their order matters.
    ImDrawList& list;
    Vector2 origin, ux, uy;  // top-left, and one unit along x and y in screen pixels
    ImU32 color;

    // Maps (0, 0) to the top-left and (1, 1) to the opposite corner. Nothing is clamped:
    // coordinates outside 0 to 1 land outside the picture.
    ImVec2 At(float x, float y) const {
        const Vector2 p = origin + ux * x + uy * y;
        return {p.x, p.y};
    }
    // Line widths have no direction, so they scale by the shorter axis. In a picture 100 pixels
    // wide and high, a width of 0.09 becomes 9 pixels.
    float Pixels(float units) const {
        return units *
               std::min(std::sqrt(ux.x * ux.x + ux.y * ux.y), std::sqrt(uy.x * uy.x + uy.y * uy.y));
    }
    // The points must form a convex outline in order around the shape, because ImGui fills them as
    // a fan from the first point. Concave pictures have to be split into several fills, as Star
    // does, or drawn with Stroke.
    void Fill(std::initializer_list<ImVec2> unit) const {
        std::vector<ImVec2> pts;
        for (const ImVec2& p : unit) pts.push_back(At(p.x, p.y));
        list.AddConvexPolyFilled(pts.data(), int(pts.size()), color);
    }
    void Box(float x0, float y0, float x1, float y1) const {
        Fill({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    // The points are in unit coordinates and the line is centred on them, half of its width on
    // either side. With `closed` the last point is joined back to the first, so the first must not
    // be repeated.
    void Stroke(std::initializer_list<ImVec2> unit, float width, bool closed = false) const {
        std::vector<ImVec2> pts;
        for (const ImVec2& p : unit) pts.push_back(At(p.x, p.y));
        list.AddPolyline(pts.data(), int(pts.size()), color,
                         closed ? ImDrawFlags_Closed : ImDrawFlags_None, Pixels(width));
    }
    void Line(float x0, float y0, float x1, float y1, float width) const {
        Stroke({{x0, y0}, {x1, y1}}, width);
    }
    // Returns segments + 1 screen points, both ends included, with the angles in degrees. They are
    // already mapped through At, so they go straight to the draw list; passing them to Fill or
    // Stroke would map them twice.
    std::vector<ImVec2> ArcPoints(float cx, float cy, float rx, float ry, float from, float to,
                                  int segments) const {
        std::vector<ImVec2> pts;
        for (int i = 0; i <= segments; ++i) {
            const float a = (from + (to - from) * float(i) / float(segments)) * kPi / 180;
            pts.push_back(At(cx + rx * std::cos(a), cy + ry * std::sin(a)));
        }
        return pts;
    }
    // Degrees clockwise from +x (y runs down).
    void Arc(float cx, float cy, float r, float from, float to, float width) const {
        // The segment count is fixed whatever the sweep. An angle may pass 360: from 180 to 405
        // runs over the top and on to 45 degrees, without wrapping back.
        auto pts = ArcPoints(cx, cy, r, r, from, to, 28);
        list.AddPolyline(pts.data(), int(pts.size()), color, ImDrawFlags_None, Pixels(width));
    }
    void Ellipse(float cx, float cy, float rx, float ry, float width) const {
        auto pts = ArcPoints(cx, cy, rx, ry, 0, 360, 40);
        // The point at 360 degrees repeats the one at 0; the closed flag draws that last edge
        // instead.
        pts.pop_back();
        list.AddPolyline(pts.data(), int(pts.size()), color, ImDrawFlags_Closed, Pixels(width));
    }
    void Ring(float cx, float cy, float r, float width) const { Ellipse(cx, cy, r, r, width); }
    void Disc(float cx, float cy, float r) const {
        auto pts = ArcPoints(cx, cy, r, r, 0, 360, 32);
        // Dropped for the same reason as in Ellipse: the fill closes itself, and a duplicate point
        // would add an empty edge.
        pts.pop_back();
        list.AddConvexPolyFilled(pts.data(), int(pts.size()), color);
    }
    // A bar from (x0, y0) to (x1, y1), `width` across, as a filled quad (rotates with the image).
    void Bar(float x0, float y0, float x1, float y1, float width) const {
        const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
        // Two equal ends give no direction, and the division below would be by zero.
        if (len <= 0) return;
        // Half the width along the normal of the bar. From (0.2, 0.2) to (0.8, 0.8) with width
        // 0.15 the offset is about (-0.053, 0.053), so the ends are cut square to the bar rather
        // than to the picture's axes.
        const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
        Fill({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}});
    }
};

constexpr float W = 0.09f;  // line width of the outlined icons

// `x` is the side the arrow points to and `s` the direction inwards from it, so one set of numbers
// serves both ways. Left puts the tip at 0.12 and the base of the head at 0.45; right puts them at
// 0.88 and 0.55. The shaft reaches 0.1 into the head so that no gap shows between them.
void Arrow(const Pen& p, bool left) {
    const float s = left ? 1 : -1, x = left ? 0 : 1;
    p.Bar(x + s * 0.85f, 0.5f, x + s * 0.35f, 0.5f, 0.16f);
    p.Fill({{x + s * 0.12f, 0.5f}, {x + s * 0.45f, 0.2f}, {x + s * 0.45f, 0.8f}});
}

// A star is concave, so it is filled as an inner pentagon plus five triangles for the points.
void Star(const Pen& p) {
    ImVec2 outer[5], inner[5];
    for (int i = 0; i < 5; ++i) {
        // Tips start straight up at -90 degrees and are 72 apart; each inner corner lies 36
        // degrees after its tip. The centre is at 0.54 rather than 0.5 because the top tip reaches
        // further (to 0.09) than the two lower ones (to about 0.90).
        const float a = (-90 + 72 * i) * kPi / 180, b = a + 36 * kPi / 180;
        outer[i] = {0.5f + 0.45f * std::cos(a), 0.54f + 0.45f * std::sin(a)};
        inner[i] = {0.5f + 0.19f * std::cos(b), 0.54f + 0.19f * std::sin(b)};
    }
    p.Fill({inner[0], inner[1], inner[2], inner[3], inner[4]});
    // Tip i stands between the inner corners before and after it; (i + 4) % 5 is i - 1 wrapped
    // round, so tip 0 uses corners 4 and 0.
    for (int i = 0; i < 5; ++i) p.Fill({inner[(i + 4) % 5], outer[i], inner[i]});
}

void Gear(const Pen& p) {
    for (int i = 0; i < 8; ++i) {
        const float a = i * 45 * kPi / 180, c = std::cos(a), s = std::sin(a);
        // Teeth start at radius 0.26, inside the ring below, which covers about 0.175 to 0.305, so
        // they join it without a gap. The middle stays open.
        p.Bar(0.5f + 0.26f * c, 0.5f + 0.26f * s, 0.5f + 0.44f * c, 0.5f + 0.44f * s, 0.15f);
    }
    p.Ring(0.5f, 0.5f, 0.24f, 0.13f);
}

void Wheel(const Pen& p) {
    p.Ring(0.5f, 0.5f, 0.43f, 0.1f);
    p.Disc(0.5f, 0.5f, 0.12f);
    p.Bar(0.5f, 0.5f, 0.08f, 0.46f, 0.11f);
    p.Bar(0.5f, 0.5f, 0.92f, 0.46f, 0.11f);
    p.Bar(0.5f, 0.5f, 0.5f, 0.92f, 0.11f);
    p.Box(0.45f, 0.0f, 0.55f, 0.14f);  // the top mark shows how far it is turned
}

// A pedal: a ribbed plate, a little narrower at the top, on a stem that leads to its hinge.
void Pedal(const Pen& p, float x0, float y0, float x1, float y1, int ribs) {
    // The top edge is drawn in by a tenth of the width on each side. The ribs keep a fifth clear,
    // more than the taper, so they stay inside the plate at its narrow end too.
    const float taper = (x1 - x0) * 0.1f, mid = (x0 + x1) / 2;
    p.Stroke({{x0 + taper, y0}, {x1 - taper, y0}, {x1, y1}, {x0, y1}}, W, true);
    const float pad = (x1 - x0) * 0.2f;
    for (int i = 0; i < ribs; ++i) {
        // Spaces the ribs evenly, leaving the same distance to both edges. With y from 0.04 to
        // 0.76 and 4 ribs the step is 0.144, giving 0.184, 0.328, 0.472 and 0.616.
        const float y = y0 + (y1 - y0) * float(i + 1) / float(ribs + 1);
        p.Bar(x0 + pad, y, x1 - pad, y, 0.06f);
    }
    // The stem starts at the outer edge of the plate's outline and ends inside the hinge box. That
    // end is fixed at 0.9, so y1 has to stay clearly above it (a smaller number) for a stem to
    // show.
    p.Bar(mid, y1 + W / 2, mid, 0.9f, 0.1f);
    p.Box(mid - 0.18f, 0.88f, mid + 0.18f, 0.97f);
}

using Painter = std::function<void(const Pen&)>;

// Maps exact, case-sensitive sprite names to their painters. A new picture needs only an entry
// here; Has, Names and Draw all read this map. It is allocated once and never freed, so references
// to it stay valid even while other statics are destroyed at exit.
const std::map<std::string, Painter>& Table() {
    static const auto* table = new std::map<std::string, Painter>{
        {"Icons/Pause",
         [](const Pen& p) {
             p.Box(0.22f, 0.15f, 0.42f, 0.85f);
             p.Box(0.58f, 0.15f, 0.78f, 0.85f);
         }},
        {"Icons/Play",
         [](const Pen& p) {
             p.Fill({{0.25f, 0.14f}, {0.85f, 0.5f}, {0.25f, 0.86f}});
         }},
        {"Icons/Close",
         [](const Pen& p) {
             p.Bar(0.2f, 0.2f, 0.8f, 0.8f, 0.15f);
             p.Bar(0.8f, 0.2f, 0.2f, 0.8f, 0.15f);
         }},
        {"Icons/Map",
         [](const Pen& p) {
             // Three separate convex panels with gaps of 0.04 between them; their slants
             // alternate, which gives the folds.
             p.Fill({{0.08f, 0.2f}, {0.35f, 0.1f}, {0.35f, 0.8f}, {0.08f, 0.9f}});
             p.Fill({{0.39f, 0.1f}, {0.61f, 0.2f}, {0.61f, 0.9f}, {0.39f, 0.8f}});
             p.Fill({{0.65f, 0.2f}, {0.92f, 0.1f}, {0.92f, 0.8f}, {0.65f, 0.9f}});
         }},
        {"Icons/Camera",
         [](const Pen& p) {
             p.Stroke({{0.08f, 0.3f}, {0.92f, 0.3f}, {0.92f, 0.84f}, {0.08f, 0.84f}}, W, true);
             p.Fill({{0.3f, 0.3f}, {0.38f, 0.16f}, {0.62f, 0.16f}, {0.7f, 0.3f}});
             p.Ring(0.5f, 0.57f, 0.16f, W);
             p.Disc(0.8f, 0.4f, 0.04f);
         }},
        {"Icons/Fuel",
         [](const Pen& p) {
             p.Stroke({{0.18f, 0.12f}, {0.58f, 0.12f}, {0.58f, 0.86f}, {0.18f, 0.86f}}, W, true);
             p.Box(0.26f, 0.22f, 0.5f, 0.42f);
             p.Box(0.1f, 0.84f, 0.66f, 0.94f);
             p.Stroke({{0.58f, 0.34f}, {0.8f, 0.46f}, {0.8f, 0.74f}, {0.9f, 0.7f}, {0.9f, 0.3f}},
                      0.07f);
         }},
        {"Icons/Detach",
         [](const Pen& p) {
             p.Ellipse(0.24f, 0.5f, 0.17f, 0.13f, W);
             p.Ellipse(0.76f, 0.5f, 0.17f, 0.13f, W);
             p.Bar(0.47f, 0.18f, 0.53f, 0.3f, 0.06f);
             p.Bar(0.5f, 0.84f, 0.5f, 0.7f, 0.06f);
             p.Bar(0.4f, 0.78f, 0.45f, 0.68f, 0.06f);
             p.Bar(0.6f, 0.78f, 0.55f, 0.68f, 0.06f);
         }},
        {"Icons/Controls",
         [](const Pen& p) {
             // This outline is concave along its lower side, so it is stroked and not filled.
             p.Stroke({{0.14f, 0.32f},
                       {0.86f, 0.32f},
                       {0.96f, 0.74f},
                       {0.78f, 0.82f},
                       {0.62f, 0.66f},
                       {0.38f, 0.66f},
                       {0.22f, 0.82f},
                       {0.04f, 0.74f}},
                      W, true);
             p.Box(0.19f, 0.46f, 0.37f, 0.53f);
             p.Box(0.245f, 0.4f, 0.315f, 0.59f);
             p.Disc(0.68f, 0.45f, 0.045f);
             p.Disc(0.78f, 0.54f, 0.045f);
         }},
        {"Icons/Sound",
         [](const Pen& p) {
             p.Box(0.08f, 0.38f, 0.24f, 0.62f);
             p.Fill({{0.24f, 0.38f}, {0.46f, 0.16f}, {0.46f, 0.84f}, {0.24f, 0.62f}});
             // Both arcs share a centre on the wide edge of the shape above, 45 degrees either
             // side of straight right.
             p.Arc(0.46f, 0.5f, 0.2f, -45, 45, 0.07f);
             p.Arc(0.46f, 0.5f, 0.36f, -45, 45, 0.07f);
         }},
        {"Icons/Vibration",
         [](const Pen& p) {
             p.Stroke({{0.34f, 0.12f}, {0.66f, 0.12f}, {0.66f, 0.88f}, {0.34f, 0.88f}}, W, true);
             p.Stroke({{0.2f, 0.3f}, {0.12f, 0.4f}, {0.2f, 0.5f}, {0.12f, 0.6f}, {0.2f, 0.7f}},
                      0.06f);
             p.Stroke({{0.8f, 0.3f}, {0.88f, 0.4f}, {0.8f, 0.5f}, {0.88f, 0.6f}, {0.8f, 0.7f}},
                      0.06f);
         }},
        {"Icons/Social",
         [](const Pen& p) {
             p.Line(0.26f, 0.5f, 0.72f, 0.24f, 0.07f);
             p.Line(0.26f, 0.5f, 0.72f, 0.76f, 0.07f);
             p.Disc(0.26f, 0.5f, 0.12f);
             p.Disc(0.72f, 0.24f, 0.12f);
             p.Disc(0.72f, 0.76f, 0.12f);
         }},
        {"Icons/Photo",
         [](const Pen& p) {
             p.Stroke({{0.14f, 0.14f}, {0.86f, 0.14f}, {0.86f, 0.86f}, {0.14f, 0.86f}}, W, true);
             p.Ring(0.5f, 0.5f, 0.17f, W);
             p.Disc(0.71f, 0.29f, 0.045f);
         }},
        {"Icons/Chat",
         [](const Pen& p) {
             p.Ellipse(0.5f, 0.44f, 0.38f, 0.28f, W);
             p.Fill({{0.3f, 0.66f}, {0.44f, 0.7f}, {0.2f, 0.88f}});
         }},
        {"Icons/Settings", [](const Pen& p) { Gear(p); }},
        {"Icons/Language",
         [](const Pen& p) {
             p.Ring(0.5f, 0.5f, 0.4f, 0.07f);
             p.Ellipse(0.5f, 0.5f, 0.17f, 0.4f, 0.06f);
             p.Line(0.1f, 0.5f, 0.9f, 0.5f, 0.06f);
             // The ends at 0.18 and 0.82 fall within the thickness of the outer ring at this
             // height, so the line meets the ring without poking out.
             p.Line(0.18f, 0.3f, 0.82f, 0.3f, 0.05f);
             p.Line(0.18f, 0.7f, 0.82f, 0.7f, 0.05f);
         }},
        {"Icons/Help",
         [](const Pen& p) {
             // Runs from the left over the top to 45 degrees below the right, ending near (0.63,
             // 0.46), where the next bar takes over.
             p.Arc(0.5f, 0.33f, 0.19f, 180, 405, 0.12f);
             p.Bar(0.63f, 0.47f, 0.5f, 0.58f, 0.12f);
             p.Bar(0.5f, 0.57f, 0.5f, 0.7f, 0.12f);
             p.Disc(0.5f, 0.85f, 0.07f);
         }},
        {"Icons/Star", [](const Pen& p) { Star(p); }},
        {"Icons/Apps",
         [](const Pen& p) {
             p.Box(0.14f, 0.14f, 0.44f, 0.44f);
             p.Box(0.56f, 0.14f, 0.86f, 0.44f);
             p.Box(0.14f, 0.56f, 0.44f, 0.86f);
             p.Box(0.56f, 0.56f, 0.86f, 0.86f);
         }},
        {"Icons/Privacy",
         [](const Pen& p) {
             p.Stroke({{0.5f, 0.08f},
                       {0.84f, 0.2f},
                       {0.8f, 0.58f},
                       {0.5f, 0.92f},
                       {0.2f, 0.58f},
                       {0.16f, 0.2f}},
                      W, true);
             p.Stroke({{0.34f, 0.5f}, {0.46f, 0.62f}, {0.68f, 0.36f}}, W);
         }},
        {"Icons/Exit",
         [](const Pen& p) {
             // Left open on the right between y 0.3 and 0.7, where the arrow passes through.
             p.Stroke({{0.5f, 0.3f},
                       {0.5f, 0.1f},
                       {0.12f, 0.1f},
                       {0.12f, 0.9f},
                       {0.5f, 0.9f},
                       {0.5f, 0.7f}},
                      W);
             p.Bar(0.3f, 0.5f, 0.7f, 0.5f, 0.12f);
             p.Fill({{0.92f, 0.5f}, {0.66f, 0.28f}, {0.66f, 0.72f}});
         }},
        {"Icons/Back", [](const Pen& p) { Arrow(p, true); }},
        {"Icons/Next", [](const Pen& p) { Arrow(p, false); }},
        {"Icons/Restart",
         [](const Pen& p) {
             // Leaves a gap of 70 degrees at the upper left. The arc starts at about (0.66, 0.24),
             // which lies inside the triangle below, so the head sits on that end.
             p.Arc(0.5f, 0.52f, 0.32f, -60, 230, 0.11f);
             p.Fill({{0.6f, 0.06f}, {0.9f, 0.18f}, {0.62f, 0.4f}});
         }},
        {"Icons/Home",
         [](const Pen& p) {
             p.Fill({{0.5f, 0.08f}, {0.94f, 0.48f}, {0.06f, 0.48f}});
             // Starts 0.02 above the bottom of the triangle, so no seam shows between the two.
             p.Box(0.2f, 0.46f, 0.8f, 0.9f);
         }},
        {"Icons/Video",
         [](const Pen& p) {
             p.Stroke({{0.08f, 0.22f}, {0.92f, 0.22f}, {0.92f, 0.78f}, {0.08f, 0.78f}}, W, true);
             p.Fill({{0.4f, 0.34f}, {0.66f, 0.5f}, {0.4f, 0.66f}});
         }},
        {"Icons/Handbrake",
         [](const Pen& p) {
             p.Ring(0.5f, 0.5f, 0.4f, W);
             p.Box(0.36f, 0.26f, 0.46f, 0.74f);
             p.Arc(0.47f, 0.4f, 0.13f, -90, 90, 0.1f);
         }},
        {"Icons/Left",
         [](const Pen& p) {
             p.Fill({{0.12f, 0.5f}, {0.78f, 0.14f}, {0.78f, 0.86f}});
         }},
        {"Icons/Right",
         [](const Pen& p) {
             p.Fill({{0.88f, 0.5f}, {0.22f, 0.14f}, {0.22f, 0.86f}});
         }},
        {"Icons/Lock",
         [](const Pen& p) {
             p.Box(0.24f, 0.46f, 0.76f, 0.9f);
             // 180 to 360 degrees is the upper half, as y runs down; both ends rest on the top
             // edge of the box.
             p.Arc(0.5f, 0.46f, 0.17f, 180, 360, 0.09f);
         }},
        {"Icons/Check",
         [](const Pen& p) {
             p.Stroke({{0.18f, 0.5f}, {0.42f, 0.74f}, {0.84f, 0.26f}}, 0.13f);
         }},
        {"SteeringWheel", [](const Pen& p) { Wheel(p); }},
        {"GasPedal", [](const Pen& p) { Pedal(p, 0.24f, 0.04f, 0.76f, 0.76f, 4); }},
        {"BrakePedal", [](const Pen& p) { Pedal(p, 0.08f, 0.12f, 0.92f, 0.7f, 3); }},
    };
    return *table;
}

}  // namespace

// UiPainter takes a match as the whole picture: for these names the image's type and fill settings
// have no effect.
bool VectorSprites::Has(const std::string& sprite) {
    return Table().count(sprite) != 0;
}

// The names come in the map's sorted order, not the order they are written in. The list is built
// once, and the reference stays valid for the life of the program.
const std::vector<std::string>& VectorSprites::Names() {
    static const auto* names = [] {
        auto* n = new std::vector<std::string>;
        for (const auto& [name, paint] : Table()) n->push_back(name);
        return n;
    }();
    return *names;
}

// The corners are screen points with y running down, in the order bottom-left, top-left,
// top-right, bottom-right. An unknown name draws nothing.
void VectorSprites::Draw(ImDrawList& list, const std::string& sprite,
                         const std::array<Vector2, 4>& corners, unsigned int color) {
    auto it = Table().find(sprite);
    if (it == Table().end()) return;
    // Pictures are square: a wide or tall image shows its picture centred at the shorter side.
    Vector2 tl = corners[1], ux = corners[2] - corners[1], uy = corners[0] - corners[1];
    const float w = std::sqrt(ux.x * ux.x + ux.y * ux.y), h = std::sqrt(uy.x * uy.x + uy.y * uy.y);
    if (w > h && w > 0) {
        // Moves the corner by half the spare width before `ux` is shortened, since the step is
        // measured in the full `ux`. At 200 by 100 pixels it moves by a quarter of 200, which is
        // 50, and `ux` then becomes 100 long. The tall case below does the same along `uy`.
        tl = tl + ux * ((1 - h / w) / 2);
        ux = ux * (h / w);
    } else if (h > w && h > 0) {
        tl = tl + uy * ((1 - w / h) / 2);
        uy = uy * (w / h);
    }
    it->second(Pen{list, tl, ux, uy, color});
}

}  // namespace quill
