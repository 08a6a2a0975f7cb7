#include "engine/window/ImageFill.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace quill {

namespace {

using Polygon = ImageFill::Polygon;

const Polygon kSquare = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Keeps the part of a convex polygon where Cross(dir, p - at) >= 0 (left of the ray).
Polygon ClipLeftOf(const Polygon& in, Vector2 at, Vector2 dir) {
    Polygon out;
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = in[i], b = in[(i + 1) % n];
        const float da = Cross(dir, a - at), db = Cross(dir, b - at);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    // A cut through a corner gives that corner twice.
    Polygon clean;
    for (const Vector2& p : out)
        if (clean.empty() || (p - clean.back()).sqrMagnitude() > 1e-12f) clean.push_back(p);
    while (clean.size() > 1 && (clean.front() - clean.back()).sqrMagnitude() <= 1e-12f)
        clean.pop_back();
    return clean;
}

Vector2 Direction(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}

struct Radial {
    Vector2 pivot;
    float start;  // degrees, counter-clockwise from +x
    float span;
};

Radial RadialOf(Image::FillMethod method, int origin, bool clockwise) {
    origin = ((origin % 4) + 4) % 4;
    if (method == Image::FillMethod::Radial360) {
        static const float kStart[] = {270, 0, 90, 180};  // bottom, right, top, left
        return {{0.5f, 0.5f}, kStart[origin], 360};
    }
    Vector2 pivot;
    float centre;  // the direction into the image from the pivot
    float span;
    if (method == Image::FillMethod::Radial180) {
        static const Vector2 kPivot[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float kCentre[] = {90, 0, 270, 180};
        pivot = kPivot[origin];
        centre = kCentre[origin];
        span = 180;
    } else {
        static const Vector2 kPivot[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float kCentre[] = {45, 315, 225, 135};
        pivot = kPivot[origin];
        centre = kCentre[origin];
        span = 90;
    }
    // Clockwise sweeps start at the counter-clockwise end of the range.
    return {pivot, clockwise ? centre + span / 2 : centre - span / 2, span};
}

}  // namespace

float ImageFill::Area(const Polygon& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return std::fabs(a) / 2;
}

std::vector<Polygon> ImageFill::Shape(Image::FillMethod method, int origin, float amount,
                                      bool clockwise) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0) return {};
    if (amount >= 1) return {kSquare};
    if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
        const bool horizontal = method == Image::FillMethod::Horizontal;
        const bool fromFar = origin == 1;  // right or top
        const float lo = fromFar ? 1 - amount : 0, hi = fromFar ? 1 : amount;
        if (horizontal) return {{{lo, 0}, {lo, 1}, {hi, 1}, {hi, 0}}};
        return {{{0, lo}, {0, hi}, {1, hi}, {1, lo}}};
    }
    const Radial r = RadialOf(method, origin, clockwise);
    const float sweep = r.span * amount;
    // Pieces of at most 90 degrees are convex wedges: the square cut by the two rays.
    std::vector<Polygon> pieces;
    const int count = int(std::ceil(sweep / 90.0f - 1e-4f));
    for (int i = 0; i < count; ++i) {
        const float a = float(i) * 90.0f, b = std::fmin(sweep, a + 90.0f);
        // Counter-clockwise bounds of the piece.
        const float from = clockwise ? r.start - b : r.start + a;
        const float to = clockwise ? r.start - a : r.start + b;
        Polygon p = ClipLeftOf(kSquare, r.pivot, Direction(from));
        p = ClipLeftOf(p, r.pivot, Direction(to) * -1.0f);
        if (p.size() >= 3 && Area(p) > 1e-7f) pieces.push_back(std::move(p));
    }
    return pieces;
}

}  // namespace quill
