/*
 * Checks how an image's fill settings (method, origin, amount and direction) become polygons over
 * the unit square. One table of cases drives the parameterized tests: they ask ImageFill::Shape
 * for the pieces and judge these by summed area and by sample points, so the way a shape is cut up
 * or wound does not matter. Point checks go through Shows, which tries Contains on one piece after
 * another. The tests for empty, full and growing fills reuse the rows for method, origin and
 * direction only, and supply their own amounts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/window/ImageFill.h"

namespace quill::test {
namespace {

using Method = Image::FillMethod;

struct FillCase {
    const char* name;
    Method method;
    int origin;
    float amount;
    bool clockwise;
    float area;  // of the unit square that shows
    Vector2 inside, outside;
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

// Strictly inside a convex polygon of either winding.
bool Contains(const ImageFill::Polygon& p, Vector2 q) {
    // The cross product of an edge with the vector from its start to q tells which side of the
    // edge q is on. Inside a convex polygon that side is the same for every edge, so remembering
    // the first one handles both windings.
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        const float c = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        const int s = c > 1e-6f ? 1 : (c < -1e-6f ? -1 : 0);
        // A point within the tolerance of an edge's line counts as outside. A repeated vertex
        // makes an edge of zero length, whose cross product is 0, so such a polygon contains no
        // point.
        if (s == 0) return false;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

// A point on the seam between two pieces is strictly inside neither, so sample points must stay
// off lines where a shape may be split.
bool Shows(const std::vector<ImageFill::Polygon>& shape, Vector2 q) {
    for (const auto& p : shape)
        if (Contains(p, q)) return true;
    return false;
}

// Y grows upwards, and the meaning of origin depends on the method: 1 is the right side for
// Radial360 but the left for Radial180. Area equals amount in these rows because the shapes are
// simple or symmetric. About the centre of a square, angle and area agree only at multiples of an
// eighth turn, so a radial row with another amount needs an area of its own.
const FillCase kCases[] = {
    {"HorizontalFromLeft", Method::Horizontal, 0, 0.3f, true, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
    {"HorizontalFromRight", Method::Horizontal, 1, 0.3f, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
    {"VerticalFromBottom", Method::Vertical, 0, 0.25f, true, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
    {"VerticalFromTop", Method::Vertical, 1, 0.25f, true, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
    {"Radial360TopClockwiseQuarter",
     Method::Radial360,
     2,
     0.25f,
     true,
     0.25f,
     {0.75f, 0.75f},
     {0.25f, 0.75f}},
    {"Radial360TopCounterQuarter",
     Method::Radial360,
     2,
     0.25f,
     false,
     0.25f,
     {0.25f, 0.75f},
     {0.75f, 0.75f}},
    {"Radial360BottomClockwiseQuarter",
     Method::Radial360,
     0,
     0.25f,
     true,
     0.25f,
     {0.25f, 0.25f},
     {0.75f, 0.25f}},
    {"Radial360RightClockwiseQuarter",
     Method::Radial360,
     1,
     0.25f,
     true,
     0.25f,
     {0.75f, 0.25f},
     {0.75f, 0.75f}},
    {"Radial360LeftClockwiseQuarter",
     Method::Radial360,
     3,
     0.25f,
     true,
     0.25f,
     {0.25f, 0.75f},
     {0.25f, 0.25f}},
    {"Radial360Eighth", Method::Radial360, 2, 0.125f, true, 0.125f, {0.6f, 0.9f}, {0.9f, 0.6f}},
    {"Radial360Half", Method::Radial360, 2, 0.5f, true, 0.5f, {0.9f, 0.1f}, {0.1f, 0.5f}},
    {"Radial360ThreeQuarters",
     Method::Radial360,
     2,
     0.75f,
     true,
     0.75f,
     {0.25f, 0.25f},
     {0.25f, 0.75f}},
    {"Radial180BottomHalf", Method::Radial180, 0, 0.5f, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
    {"Radial180LeftHalf", Method::Radial180, 1, 0.5f, true, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
    {"Radial180TopHalf", Method::Radial180, 2, 0.5f, true, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
    {"Radial180RightHalf", Method::Radial180, 3, 0.5f, true, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
    {"Radial180BottomCounterHalf",
     Method::Radial180,
     0,
     0.5f,
     false,
     0.5f,
     {0.75f, 0.5f},
     {0.25f, 0.5f}},
    {"Radial90BottomLeftClockwise",
     Method::Radial90,
     0,
     0.5f,
     true,
     0.5f,
     {0.2f, 0.8f},
     {0.8f, 0.2f}},
    {"Radial90BottomLeftCounter",
     Method::Radial90,
     0,
     0.5f,
     false,
     0.5f,
     {0.8f, 0.2f},
     {0.2f, 0.8f}},
    {"Radial90TopRightClockwise",
     Method::Radial90,
     2,
     0.5f,
     true,
     0.5f,
     {0.8f, 0.2f},
     {0.2f, 0.8f}},
    {"Radial90TopLeftClockwise", Method::Radial90, 1, 0.5f, true, 0.5f, {0.8f, 0.8f}, {0.2f, 0.2f}},
};

class ImageFills : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFills, ShowsTheRightPartOfTheImage) {
    const FillCase& c = GetParam();
    const auto shape = ImageFill::Shape(c.method, c.origin, c.amount, c.clockwise);
    float area = 0;
    for (const auto& p : shape) area += ImageFill::Area(p);
    // The sum matches the visible area only if the pieces do not overlap, so this also catches a
    // part that is covered twice.
    EXPECT_NEAR(area, c.area, 1e-4);
    EXPECT_TRUE(Shows(shape, c.inside));
    EXPECT_FALSE(Shows(shape, c.outside));
    for (const auto& p : shape)
        for (Vector2 v : p) {
            EXPECT_GE(v.x, -1e-5f);
            EXPECT_LE(v.x, 1 + 1e-5f);
            EXPECT_GE(v.y, -1e-5f);
            EXPECT_LE(v.y, 1 + 1e-5f);
        }
}

// Amount 0 has to give no polygons at all, not one of zero area, and amount 1 a single polygon
// whatever the method. The size check is an ASSERT because full[0] is read right after it.
TEST_P(ImageFills, EmptyAndFullAreNothingAndTheWholeImage) {
    const FillCase& c = GetParam();
    EXPECT_TRUE(ImageFill::Shape(c.method, c.origin, 0, c.clockwise).empty());
    const auto full = ImageFill::Shape(c.method, c.origin, 1, c.clockwise);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_FLOAT_EQ(ImageFill::Area(full[0]), 1);
}

TEST_P(ImageFills, AreaGrowsWithTheAmount) {
    const FillCase& c = GetParam();
    float last = 0;
    // Dividing the counter instead of adding 0.05 makes the last amount exactly 1. As last starts
    // at 0, even the first step, 0.05, has to show something.
    for (int i = 1; i <= 20; ++i) {
        float area = 0;
        for (const auto& p : ImageFill::Shape(c.method, c.origin, float(i) / 20, c.clockwise))
            area += ImageFill::Area(p);
        EXPECT_GT(area, last) << i;
        last = area;
    }
    EXPECT_NEAR(last, 1, 1e-5);
}

// Test names must be unique and made of letters and digits, so new rows need names of that kind.
INSTANTIATE_TEST_SUITE_P(Methods, ImageFills, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
