/*
 * Turns a sprite, or a plain colour, into textured rectangles for the UI draw list. BuildQuads
 * fits the rectangle to the sprite's proportions if asked, then emits one quad or hands over to
 * the nine-slice or fill builders; a partial radial fill goes one step further, to BuildRadial.
 * Setters and OnCreate keep the fill amount and origin in range, and the builders rely on that
 * without checking again. Rectangles are in the element's local space with y up, while texture v
 * runs down.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace ry {

// Fields exposes the members directly, past the clamping setters, so loaded values are checked
// here. A bad origin falls back to 0 instead of the nearest valid value.
void Image::OnCreate() {
    if (m_fillOrigin < 0 || m_fillOrigin > 3) {
        Log::Error("UI: image '" + GetTransform().Path() + "': fillOrigin must be 0..3; using 0");
        m_fillOrigin = 0;
    }
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too;
    // SetFillAmount then turns it into 0.
    if (!(m_fillAmount >= 0.0f && m_fillAmount <= 1.0f)) {
        Log::Error("UI: image '" + GetTransform().Path() + "': fillAmount must be 0..1; clamped");
        SetFillAmount(m_fillAmount);
    }
}

// The image does not own this sprite, so it must outlive its use here. Passing the pointer already
// shown still goes through when that sprite is owned, because the ownership has to be dropped.
void Image::SetSprite(const Sprite* sprite) {
    if (sprite == m_sprite && !m_ownedSprite)
        return;
    m_sprite = sprite;
    m_ownedSprite.reset();
    UiChanges::Note();
}

void Image::SetOwnedSprite(std::shared_ptr<const Sprite> sprite) {
    // The raw pointer is read before the move, which leaves the parameter empty.
    m_sprite = sprite.get();
    m_ownedSprite = std::move(sprite);
    UiChanges::Note();
}

void Image::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    if (!rect || !m_sprite)
        return;
    // The size delta is added to the anchors' span, so the result equals the pixel size only while
    // both anchors coincide.
    rect->SetSizeDelta({static_cast<float>(m_sprite->Width()), static_cast<float>(m_sprite->Height())});
}

// Out-of-range values go to the nearest end, 7 to 3 and -1 to 0, because BuildRadial indexes a
// four-entry table with the origin.
void Image::SetFillOrigin(int origin) {
    UiChanges::Set(m_fillOrigin, std::clamp(origin, 0, 3));
}

void Image::SetFillAmount(float amount) {
    // NaN (a health ratio with a zero maximum) shows nothing rather than garbage.
    UiChanges::Set(m_fillAmount, std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f));
}

void Image::BuildQuads(const UiGeometry& g, UiDrawList& out) {
    const Color color = DrawColor();
    if (color.a <= 0.0f)
        return;
    float x0 = g.xMin, y0 = g.yMin, x1 = g.xMax, y1 = g.yMax;
    // Shrinks one side and centres the result. A 200x100 sprite has aspect 2: in a 300x100
    // rectangle the width becomes 200 with 50 free on each side, in a 100x100 one the height
    // becomes 50 with 25 free above and below. Sliced images are left out, since their middle is
    // meant to stretch.
    if (m_preserveAspect && m_sprite && m_sprite->Width() > 0 && m_sprite->Height() > 0 &&
        m_imageType != ImageType::Sliced) {
        const float aspect = static_cast<float>(m_sprite->Width()) / static_cast<float>(m_sprite->Height());
        const float w = x1 - x0, h = y1 - y0;
        if (w > h * aspect) {
            const float fitted = h * aspect;
            x0 += (w - fitted) * 0.5f;
            x1 = x0 + fitted;
        } else if (aspect > 0.0f) {
            const float fitted = w / aspect;
            y0 += (h - fitted) * 0.5f;
            y1 = y0 + fitted;
        }
    }
    const UiTexture* texture = m_sprite ? &m_sprite->Texture() : nullptr;
    switch (m_imageType) {
        case ImageType::Sliced:
            if (m_sprite && m_sprite->HasBorder()) {
                BuildSliced(g, x0, y0, x1, y1, color, out);
                return;
            }
            // Without a border there is nothing to slice, so the sprite is stretched like a Simple
            // one.
            break;
        case ImageType::Filled:
            BuildFilled(g, x0, y0, x1, y1, color, out);
            return;
        case ImageType::Simple:
            break;
    }
    // Texture v runs down the picture: the top edge (y1) is v = 0.
    g.EmitQuad(x0, y0, x1, y1, 0.0f, 1.0f, 1.0f, 0.0f, color, texture, out);
}

void Image::BuildSliced(const UiGeometry& g, float x0, float y0, float x1, float y1, const Color& color,
                        UiDrawList& out) const {
    const Vector4 b = m_sprite->Border();  // left, bottom, right, top
    const float texW = static_cast<float>(m_sprite->Width());
    const float texH = static_cast<float>(m_sprite->Height());
    const float w = x1 - x0, h = y1 - y0;
    // Borders shrink together when the rectangle is smaller than they are.
    const float kx = (b.x + b.z) > w && (b.x + b.z) > 0.0f ? w / (b.x + b.z) : 1.0f;
    // With bottom and top borders of 30 each in a height of 40, ky is 40/60, both shrink to 20 and
    // the middle row has no height. Only positions are scaled; the texture coordinates keep the
    // full border, so corners are squeezed and not cropped.
    const float ky = (b.y + b.w) > h && (b.y + b.w) > 0.0f ? h / (b.y + b.w) : 1.0f;
    const float xs[4] = {x0, x0 + b.x * kx, x1 - b.z * kx, x1};
    // Borders are in sprite pixels: 16 on both sides of a 64 pixel wide sprite gives 0, 0.25,
    // 0.75, 1. The rows below start at the bottom, hence vs falls from 1 to 0.
    const float us[4] = {0.0f, b.x / texW, 1.0f - b.z / texW, 1.0f};
    const float ys[4] = {y0, y0 + b.y * ky, y1 - b.w * ky, y1};
    const float vs[4] = {1.0f, 1.0f - b.y / texH, b.w / texH, 0.0f};
    const UiTexture* texture = &m_sprite->Texture();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            g.EmitQuad(xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], us[col + 1], vs[row], vs[row + 1], color,
                       texture, out);
}

void Image::BuildFilled(const UiGeometry& g, float x0, float y0, float x1, float y1, const Color& color,
                        UiDrawList& out) const {
    const float f = m_fillAmount;
    if (f <= 0.0f)
        return;
    const UiTexture* texture = m_sprite ? &m_sprite->Texture() : nullptr;
    const float w = x1 - x0, h = y1 - y0;
    // Position and texture range are cut by the same fraction, so the picture is cropped, not
    // squashed: 0.75 of a 200 wide bar from the left covers 0..150 with u 0..0.75. For straight
    // fills origin 1 means right or top; other values mean left or bottom.
    switch (m_fillMethod) {
        case FillMethod::Horizontal:
            if (m_fillOrigin == 1)
                g.EmitQuad(x1 - w * f, y0, x1, y1, 1.0f - f, 1.0f, 1.0f, 0.0f, color, texture, out);
            else
                g.EmitQuad(x0, y0, x0 + w * f, y1, 0.0f, f, 1.0f, 0.0f, color, texture, out);
            return;
        case FillMethod::Vertical:
            if (m_fillOrigin == 1)
                g.EmitQuad(x0, y1 - h * f, x1, y1, 0.0f, 1.0f, f, 0.0f, color, texture, out);
            else
                g.EmitQuad(x0, y0, x1, y0 + h * f, 0.0f, 1.0f, 1.0f, 1.0f - f, color, texture, out);
            return;
        case FillMethod::Radial360:
            // A full circle needs no strips, and BuildRadial is left with amounts strictly between
            // 0 and 1.
            if (f >= 1.0f)
                g.EmitQuad(x0, y0, x1, y1, 0.0f, 1.0f, 1.0f, 0.0f, color, texture, out);
            else
                BuildRadial(g, x0, y0, x1, y1, color, out);
            return;
    }
}

void Image::BuildRadial(const UiGeometry& g, float x0, float y0, float x1, float y1, const Color& color,
                        UiDrawList& out) const {
    constexpr float kTwoPi = 2.0f * Math::Pi;
    const float w = x1 - x0, h = y1 - y0;
    if (w <= 0.0f || h <= 0.0f)
        return;
    const UiTexture* texture = m_sprite ? &m_sprite->Texture() : nullptr;
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // Start angles for origins 0 to 3: bottom, right, top, left.
    static constexpr float kOriginAngle[4] = {-0.5f * Math::Pi, 0.0f, 0.5f * Math::Pi, Math::Pi};
    const float start = kOriginAngle[m_fillOrigin];
    const float sweep = kTwoPi * m_fillAmount;
    const float end = m_fillClockwise ? start - sweep : start + sweep;
    // Measures how far the point lies from the start in the fill direction, wrapped to 0..2 pi.
    // Clockwise from the top with amount 0.25, the sweep is 90 degrees: a point at 45 degrees is
    // 45 along and inside, one at 135 degrees gives -45, wraps to 315 and is outside.
    auto inside = [&](float x, float y) {
        float d = m_fillClockwise ? start - std::atan2(y - cy, x - cx) : std::atan2(y - cy, x - cx) - start;
        d = std::fmod(d, kTwoPi);
        if (d < 0.0f)
            d += kTwoPi;
        return d <= sweep;
    };
    // One strip per window pixel of height (at most 1024).
    const int bands = std::clamp(static_cast<int>(std::ceil(std::fabs(g.ay) * h)), 1, 1024);
    const float bandH = h / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
        const float yb0 = y0 + bandH * static_cast<float>(i);
        const float yb1 = yb0 + bandH;
        float dy = (yb0 + yb1) * 0.5f - cy;
        // With an odd number of strips the middle one is centred on cy, where both edges would
        // meet it at cx. A tiny shift upwards gives the line a definite side.
        if (std::fabs(dy) < bandH * 1e-3f)
            dy = bandH * 1e-3f;
        const float ym = cy + dy;
        // The wedge's two edges cut this line at most once each; between cuts inside-ness is constant.
        float cuts[4] = {x0, x1, x1, x1};
        int n = 1;
        for (float angle : {start, end}) {
            const float s = std::sin(angle), c = std::cos(angle);
            // An edge that runs level, or points to the other side of the centre, does not cross
            // this line.
            if (std::fabs(s) < 1e-6f || (s > 0.0f) != (dy > 0.0f))
                continue;
            const float x = cx + dy / s * c;
            if (x > x0 && x < x1)
                cuts[n++] = x;
        }
        cuts[n++] = x1;
        // At most four cuts; insertion sort with the bound spelled out (g++ 12 cannot see it through
        // std::sort and warns of an out-of-bounds access that cannot happen).
        n = std::min(n, 4);
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j)
                std::swap(cuts[j - 1], cuts[j]);
        const float v0 = 1.0f - (yb0 - y0) / h;
        const float v1 = 1.0f - (yb1 - y0) / h;
        float runStart = 0.0f;
        bool inRun = false;
        for (int k = 0; k + 1 < n; ++k) {
            const float a = cuts[k], b = cuts[k + 1];
            // Testing the midpoint settles the whole span. Zero-width spans, from coinciding cuts,
            // neither open nor close a run, so neighbouring inside spans merge into one quad.
            const bool in = b > a && inside((a + b) * 0.5f, ym);
            if (in && !inRun) {
                runStart = a;
                inRun = true;
            } else if (!in && inRun && b > a) {
                g.EmitQuad(runStart, yb0, a, yb1, (runStart - x0) / w, (a - x0) / w, v0, v1, color, texture, out);
                inRun = false;
            }
        }
        if (inRun)
            g.EmitQuad(runStart, yb0, x1, yb1, (runStart - x0) / w, 1.0f, v0, v1, color, texture, out);
    }
}

}  // namespace ry
