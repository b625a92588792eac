/*
 * Checks how UI quads become vertices and draw batches, without a window or graphics context.
 * Quads go into an OverlayBuilder singly or as a whole UiDrawList, and the tests read back its
 * vertices, quad count and batches. Vertex 0 is the top left corner of a quad, vertex 1 the top
 * right, and vertex 2 lies on the bottom edge.
 */
#include <gtest/gtest.h>

#include "engine/render/OverlayBuilder.h"
#include "engine/ui/UiDrawList.h"

using namespace ry;

namespace {

// A null texture makes a plain coloured quad. Clip and colour keep their defaults, which the tests
// count on for a visible, unclipped quad.
UiQuad Quad(float x0, float y0, float x1, float y1, const UiTexture* t = nullptr) {
    UiQuad q;
    q.x0 = x0;
    q.y0 = y0;
    q.x1 = x1;
    q.y1 = y1;
    q.texture = t;
    return q;
}

}  // namespace

TEST(RenderOverlay, ClipRectanglesCutTheQuadAndItsTexture) {
    struct Case {
        const char* what;
        // A right edge left of the left one, as in 0 to -1, means no clipping, while equal edges,
        // as in 50 to 50, are a real clip that leaves nothing.
        float clip[4];  // x0 y0 x1 y1
        bool drawn;
        float x0, x1, u0, u1;
    };
    // A 100-pixel quad with the whole texture across it.
    const Case cases[] = {
        {"no clip", {0, 0, -1, -1}, true, 0, 100, 0, 1},
        {"left half", {0, 0, 50, 100}, true, 0, 50, 0, 0.5f},  // a filled bar at 50 %
        {"right quarter", {75, 0, 200, 100}, true, 75, 100, 0.75f, 1},
        {"outside", {200, 0, 300, 100}, false, 0, 0, 0, 0},
        {"zero width", {50, 0, 50, 100}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiQuad q = Quad(0, 0, 100, 100);
        q.clipX0 = c.clip[0];
        q.clipY0 = c.clip[1];
        q.clipX1 = c.clip[2];
        q.clipY1 = c.clip[3];
        // A fresh builder for each case, so QuadCount counts this quad alone.
        OverlayBuilder b;
        b.AddQuad(q);
        ASSERT_EQ(c.drawn ? 1 : 0, b.QuadCount());
        if (!c.drawn)
            continue;
        const auto& v = b.Vertices();
        EXPECT_FLOAT_EQ(c.x0, v[0].position.x);
        EXPECT_FLOAT_EQ(c.x1, v[1].position.x);
        EXPECT_FLOAT_EQ(c.u0, v[0].uv.x);
        // Texture coordinates are cut in step with the position: on a quad 100 wide, an edge moved
        // to x = 75 gets u = 0.75. Without that a clipped picture would be squeezed instead of
        // cut.
        EXPECT_FLOAT_EQ(c.u1, v[1].uv.x);
        EXPECT_FLOAT_EQ(0.0f, v[0].uv.y);  // v runs down with y
        EXPECT_FLOAT_EQ(1.0f, v[2].uv.y);
    }
}

TEST(RenderOverlay, ConsecutiveQuadsOfOneTextureShareADrawCall) {
    UiTexture font, icon;
    font.id = 5;
    icon.id = 6;
    UiDrawList list;
    list.quads = {Quad(0, 0, 10, 10),      Quad(10, 0, 20, 10),     Quad(0, 0, 5, 5, &font),
                  Quad(5, 0, 9, 5, &font), Quad(0, 0, 5, 5, &icon), Quad(0, 0, 5, 5, &font)};
    OverlayBuilder b;
    b.Add(list);
    // The runs are two plain, two font, one icon and one font. The last font quad may not join the
    // earlier ones, as it would then be drawn before the icon.
    ASSERT_EQ(4u, b.Batches().size());  // draw order wins over fewer calls
    EXPECT_EQ(nullptr, b.Batches()[0].texture);
    EXPECT_EQ(2u, b.Batches()[0].quadCount);
    EXPECT_EQ(&font, b.Batches()[1].texture);
    EXPECT_EQ(2u, b.Batches()[1].quadCount);
    // Two plain, two font and one icon quad come first, so the last batch starts at quad 5.
    EXPECT_EQ(5u, b.Batches()[3].firstQuad);
}

TEST(RenderOverlay, InvisibleAndEmptyQuadsAreDroppedAndMirroredOnesKept) {
    UiDrawList list;
    UiQuad clear = Quad(0, 0, 10, 10);
    clear.color.a = 0.0f;
    UiQuad mirrored = Quad(10, 0, 0, 10);  // x1 < x0: drawn with its texture flipped
    // The first quad goes because its alpha is zero, the second because its width is (x from 5 to
    // 5).
    list.quads = {clear, Quad(5, 5, 5, 9), mirrored};
    OverlayBuilder b;
    b.Add(list);
    ASSERT_EQ(1, b.QuadCount());
    // The corners are put back in order, so vertex 0 is at x = 0, but it keeps the u of 1 that
    // belonged to that edge.
    EXPECT_FLOAT_EQ(0.0f, b.Vertices()[0].position.x);
    EXPECT_FLOAT_EQ(1.0f, b.Vertices()[0].uv.x);
}
