// Sprites from content/sprites: loading, caching, borders, and errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

using namespace ry;

TEST(UiSprite, SpritesLoadFromContentOnceAndKeepTheirPixels) {
    const Sprite* a = Sprite::Load("digit_7");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Width(), 64);
    EXPECT_EQ(a->Height(), 88);
    // Four bytes a pixel, red, green, blue and alpha: 64 * 88 * 4 = 22528 bytes.
    EXPECT_EQ(a->Texture().rgba.size(), 64u * 88u * 4u);
    EXPECT_NE(a->Texture().id, 0u);
    // The pointers are compared, not the pixels: a second load has to return the very same object,
    // so the texture is not made twice.
    EXPECT_EQ(Sprite::Load("digit_7"), a);
    EXPECT_NE(Sprite::Load("digit_8")->Texture().id, a->Texture().id);
    // Transparent around the figure, opaque inside it.
    const auto& px = a->Texture().rgba;
    EXPECT_EQ(px[3], 0);
    bool anyOpaque = false;
    // Alpha is the fourth byte of a pixel, so starting at 3 and stepping by 4 reads alpha values
    // alone.
    for (size_t i = 3; i < px.size(); i += 4)
        anyOpaque = anyOpaque || px[i] == 255;
    EXPECT_TRUE(anyOpaque);
}

TEST(UiSprite, NineSliceBordersComeFromTheSideFile) {
    const Sprite* panel = Sprite::Load("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->HasBorder());
    EXPECT_EQ(panel->Border(), Vector4(24, 24, 24, 24));
    EXPECT_FALSE(Sprite::Load("icon_coin")->HasBorder());
}

TEST(UiSprite, MissingOrUnsafeNamesLogOnceAndLoadAsNull) {
    LogCapture log;
    EXPECT_EQ(Sprite::Load("no_such_sprite"), nullptr);
    EXPECT_EQ(Sprite::Load("no_such_sprite"), nullptr);
    // Two failed loads, one line in the log: the second attempt for the same name returns null
    // quietly.
    EXPECT_EQ(log.Count("cannot load sprite 'no_such_sprite'"), 1);
    // A name that climbs out of the folder or starts at the root is refused as a bad name, with a
    // different message from the one for a sprite that is not there.
    EXPECT_EQ(Sprite::Load("../scenes/index"), nullptr);
    EXPECT_EQ(Sprite::Load("/etc/passwd"), nullptr);
    EXPECT_TRUE(log.Contains("bad sprite name '../scenes/index'"));
    EXPECT_TRUE(log.Contains("bad sprite name '/etc/passwd'"));
}

TEST(UiSprite, ContentRefersToSpritesByScheme) {
    Runtime rt;
    std::vector<ContentError> errors;
    GameObject* o = ContentLoader::InstantiateText(
        R"({ "name": "Coin", "components": [ { "type": "RectTransform" },
             { "type": "Image", "sprite": "sprite:icon_coin", "imageType": "Filled", "fillMethod": "Radial360",
               "fillOrigin": 2, "fillAmount": 0.5, "raycastTarget": false } ] })",
        "coin.json", errors);
    // The check for an empty list matters because front() on an empty vector is undefined, and a
    // null object need not come with an error.
    ASSERT_NE(o, nullptr) << (errors.empty() ? "" : errors.front().Text());
    Image* image = o->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSprite(), Sprite::Load("icon_coin"));
    EXPECT_EQ(image->Type(), ImageType::Filled);
    EXPECT_EQ(image->GetFillMethod(), FillMethod::Radial360);
    EXPECT_EQ(image->FillOrigin(), 2);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_FALSE(image->RaycastTarget());

    LogCapture log;
    // Emptied so that the front error read below can come only from bad.json.
    errors.clear();
    // One missing sprite fails the whole object: the result is null although its RectTransform is
    // valid.
    EXPECT_EQ(ContentLoader::InstantiateText(
                  R"({ "name": "Bad", "components": [ { "type": "RectTransform" },
                       { "type": "Image", "sprite": "sprite:nope" } ] })",
                  "bad.json", errors),
              nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().Text().find("missing sprite 'nope'"), std::string::npos);
}
