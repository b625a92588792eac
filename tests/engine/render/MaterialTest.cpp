/*
 * Follows a material from its JSON file to the renderer that draws with it. Loading tests write
 * small files into a temporary content folder, call Material::Load and read back either the
 * material or the captured log. Renderer tests hand one material to renderers and check that
 * GetMaterial copies it on first use, so that a change through one renderer stays away from the
 * shared material. The last test loads the game's real material folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestContent.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace ry;

namespace {

// Compares each channel, alpha included, within 1e-5, because the values have been parsed from
// text or multiplied.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f &&
           std::abs(a.a - b.a) < 1e-5f;
}

}  // namespace

TEST(RenderMaterial, LoadsShaderColoursAndFlagsFromItsFile) {
    // Set up before the first Load, because the files the test asks for are written through it.
    rendertest::TempContent content;
    content.Write("materials/Ghost.json",
                  R"({ "shader": "Transparent", "colors": { "_Color": [1, 0.5, 0.25, 0.5], "_Glow": [0, 1, 0] },
                       "zWrite": false, "doubleSided": true })");
    const Material* m = Material::Load("Ghost");
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(ShaderKind::Transparent, m->Kind());
    EXPECT_TRUE(m->IsTransparent());
    EXPECT_TRUE(Near(Color(1.0f, 0.5f, 0.25f, 0.5f), m->GetColor("_Color")));
    EXPECT_TRUE(Near(Color::White(), m->GetColor("_TintColor")));  // every material has it
    // The file gives _Glow three numbers; the missing alpha becomes 1.
    EXPECT_TRUE(Near(Color(0.0f, 1.0f, 0.0f, 1.0f), m->GetColor("_Glow")));
    EXPECT_FALSE(m->ZWrite());
    EXPECT_TRUE(m->DoubleSided());
    // Comparing addresses shows that a second load returns the same object, which is what lets
    // renderers share a material and its draw call.
    EXPECT_EQ(m, Material::Load("Ghost"));  // loaded once, shared
}

TEST(RenderMaterial, AdditiveMaterialsDoNotWriteDepthUnlessTheFileSaysSo) {
    rendertest::TempContent content;
    content.Write("materials/Spark.json", R"({ "shader": "Additive" })");
    content.Write("materials/SolidGlow.json", R"({ "shader": "Additive", "zWrite": true })");
    ASSERT_NE(nullptr, Material::Load("Spark"));
    ASSERT_NE(nullptr, Material::Load("SolidGlow"));
    // An additive material leaves depth writing off by default, but an explicit "zWrite" in the
    // file wins over the shader's default.
    EXPECT_FALSE(Material::Load("Spark")->ZWrite());
    EXPECT_TRUE(Material::Load("SolidGlow")->ZWrite());
}

TEST(RenderMaterial, BrokenFilesAreRefusedWithAMessageNamingFileAndProblem) {
    struct Case {
        // Serves both as the material name and as the name of the file written for the case.
        const char* name;
        const char* text;  // null: no file
        const char* expected;
    };
    const Case cases[] = {
        {"Missing", nullptr, "missing material 'Missing'"},
        {"BadJson", "{ \"shader\": ", "bad JSON"},
        {"BadShader", R"({ "shader": "Shiny" })", "\"shader\" must be one of"},
        {"BadColour", R"({ "colors": { "_Color": [1, "red", 0] } })", "colour '_Color'"},
        {"UnknownKey", R"({ "shader": "Lit", "glossiness": 3 })", "unknown key 'glossiness'"},
        {"MissingTexture", R"({ "texture": "materials/none.png" })", "cannot load the texture"},
        {"EscapingTexture", R"({ "texture": "../../etc/passwd" })", "bad texture path"},
        {"NotARecord", "[1, 2]", "must be a record"},
    };
    rendertest::TempContent content;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text)
            content.Write(std::string("materials/") + c.name + ".json", c.text);
        // A fresh capture for each case, so a message from an earlier case cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_EQ(nullptr, Material::Load(c.name));
        EXPECT_TRUE(log.Contains(c.expected)) << (log.Lines().empty() ? "" : log.Lines().back().text);
        // The file name is asked for only when a file was written; for a missing one the message
        // gives the material's name.
        if (c.text) {
            EXPECT_TRUE(log.Contains(std::string(c.name) + ".json"));
        }
    }
}

TEST(RenderMaterial, NamesThatLeaveTheContentFolderAreRefused) {
    // Covers climbing out at once, an absolute path, a path that starts inside and then climbs
    // out, and an empty name. The expected message is about the name, not about a missing file.
    for (const char* name : {"../secret", "/etc/passwd", "a/../../b", ""}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(nullptr, Material::Load(name));
        EXPECT_TRUE(log.Contains("bad material name"));
    }
}

TEST(RenderMaterial, ContentFieldsReferToMaterialsByName) {
    rendertest::TempContent content;
    content.Write("materials/Stone.json", R"({ "colors": { "_Color": [0.5, 0.5, 0.5, 1] } })");
    Runtime rt;
    std::vector<ContentError> errors;
    // The "material:" prefix marks the text as a reference, and the rest is the name that
    // Material::Load takes.
    GameObject* o = ContentLoader::InstantiateText(
        R"({ "name": "Wall", "components": [ { "type": "MeshRenderer", "mesh": "Box", "size": [4, 2, 0.5],
             "material": "material:Stone", "color": [1, 0, 0, 1] } ] })",
        "test", errors);
    ASSERT_NE(nullptr, o) << (errors.empty() ? "" : errors.front().Text());
    MeshRenderer* r = o->GetComponent<MeshRenderer>();
    ASSERT_NE(nullptr, r);
    // The field holds the shared material itself, not a copy, so objects from content can still be
    // batched together.
    EXPECT_EQ(Material::Load("Stone"), r->SharedMaterial());
    EXPECT_EQ(Vector3(4.0f, 2.0f, 0.5f), r->size);
    EXPECT_TRUE(Near(Color(1.0f, 0.0f, 0.0f, 1.0f), r->color));

    LogCapture log;
    // Cleared so that the errors found below belong to the second object.
    errors.clear();
    // A reference that cannot be resolved fails the whole object instead of leaving a renderer
    // without its material.
    EXPECT_EQ(nullptr,
              ContentLoader::InstantiateText(
                  R"({ "name": "Bad", "components": [ { "type": "MeshRenderer", "material": "material:Nope" } ] })",
                  "test", errors));
    EXPECT_FALSE(errors.empty());
}

TEST(RenderMaterial, ColourPropertiesKeepTheirValuesAndMissingOnesReadWhite) {
    Material m("Test");
    EXPECT_TRUE(m.SetColor("_Color", Color(1.0f, 0.0f, 0.0f, 0.5f)));
    EXPECT_TRUE(m.SetColor("_TintColor", Color(0.5f, 1.0f, 1.0f, 0.5f)));
    EXPECT_TRUE(Near(Color(1.0f, 0.0f, 0.0f, 0.5f), m.GetColor("_Color")));
    // MainColor multiplies _Color by _TintColor channel by channel: red 1 * 0.5 = 0.5, green and
    // blue 0 * 1 = 0, alpha 0.5 * 0.5 = 0.25.
    EXPECT_TRUE(Near(Color(0.5f, 0.0f, 0.0f, 0.25f), m.MainColor()));
    EXPECT_TRUE(Near(Color::White(), m.GetColor("_Nothing")));
    // Reading a missing colour gives white but does not add it, so HasColor is the way to tell a
    // missing colour from a white one.
    EXPECT_FALSE(m.HasColor("_Nothing"));
    EXPECT_TRUE(Near(Color(1.0f, 0.0f, 0.0f, 0.5f), m.GetColorById(Material::PropertyId("_Color"))));
    // The two built-in colours have constant ids, which must agree with what a lookup by name
    // returns.
    EXPECT_EQ(Material::kColorId, Material::PropertyId("_Color"));
    EXPECT_EQ(Material::kTintColorId, Material::PropertyId("_TintColor"));
}

TEST(RenderMaterial, TooManyColourPropertiesAreRefusedWithoutLosingTheOthers) {
    Material m("Crowded");
    // Starts at ColorCount because a new material already holds colours; the index in the name
    // makes each addition a new property.
    for (int i = m.ColorCount(); i < Material::kMaxColors; ++i)
        EXPECT_TRUE(m.SetColor("_Extra" + std::to_string(i), Color(0.1f, 0.2f, 0.3f, 1.0f)));
    LogCapture log;
    EXPECT_FALSE(m.SetColor("_OneTooMany", Color::Black()));
    EXPECT_TRUE(log.Contains("no room for the colour '_OneTooMany'"));
    EXPECT_EQ(Material::kMaxColors, m.ColorCount());
    // Changing a colour that exists needs no new slot, so a full material still accepts it.
    EXPECT_TRUE(m.SetColor("_Color", Color::Black()));  // existing ones still change
    EXPECT_TRUE(Near(Color::Black(), m.GetColor("_Color")));
}

TEST(RenderMaterial, ChangingARenderersMaterialMakesItsOwnInstanceAndLeavesTheSharedOneAlone) {
    Runtime rt;
    Material shared("Shared", ShaderKind::Transparent);
    MeshRenderer* a = rt.CreateGameObject("a")->AddComponent<MeshRenderer>();
    MeshRenderer* b = rt.CreateGameObject("b")->AddComponent<MeshRenderer>();
    a->SetMaterial(&shared);
    b->SetMaterial(&shared);
    // Setting a material makes no copy; until one is needed the renderer draws with the shared
    // material.
    EXPECT_FALSE(a->HasMaterialInstance());
    EXPECT_EQ(&shared, &a->DrawMaterial());

    // The first GetMaterial call makes the copy, so code that just wants to look should use
    // SharedMaterial or DrawMaterial, which leave the renderer on the shared one.
    Material* own = a->GetMaterial();
    ASSERT_NE(&shared, own);
    EXPECT_EQ(ShaderKind::Transparent, own->Kind());
    own->SetColor("_Color", Color(1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(own, a->GetMaterial());  // the same instance from then on
    EXPECT_EQ(own, &a->DrawMaterial());
    // SharedMaterial still gives the material that was set, even while the renderer draws with its
    // own copy.
    EXPECT_EQ(&shared, a->SharedMaterial());
    EXPECT_TRUE(Near(Color::White(), shared.GetColor("_Color")));
    EXPECT_EQ(&shared, &b->DrawMaterial());
    EXPECT_TRUE(Near(Color::White(), b->DrawMaterial().GetColor("_Color")));
}

TEST(RenderMaterial, SettingAMaterialDropsTheInstanceAndTheNextChangeCopiesTheNewOne) {
    Runtime rt;
    Material transparent("Transparent", ShaderKind::Transparent);
    Material diffuse("Diffuse", ShaderKind::Lit);
    diffuse.SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 1.0f));
    MeshRenderer* r = rt.CreateGameObject("r")->AddComponent<MeshRenderer>();

    // A fade: transparent with alpha 0, raised, then the diffuse material back.
    r->SetMaterial(&transparent);
    Material* fading = r->GetMaterial();
    fading->SetColor("_Color", Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Drops the copy and its alpha of 0, so the renderer draws with diffuse itself until
    // GetMaterial is called again.
    r->SetMaterial(&diffuse);
    EXPECT_FALSE(r->HasMaterialInstance());
    EXPECT_EQ(&diffuse, &r->DrawMaterial());
    EXPECT_TRUE(Near(Color::White(), transparent.GetColor("_Color")));

    Material* again = r->GetMaterial();
    // The kept pointer now refers to a copy of diffuse, with its kind and its (0.2, 0.4, 0.6), and
    // no longer to the fade.
    EXPECT_EQ(fading, again);  // the same storage, so a pointer the game kept stays valid
    EXPECT_EQ(ShaderKind::Lit, again->Kind());
    EXPECT_TRUE(Near(Color(0.2f, 0.4f, 0.6f, 1.0f), again->GetColor("_Color")));
}

TEST(RenderMaterial, RendererWithoutMaterialDrawsAndInstancesTheDefault) {
    Runtime rt;
    MeshRenderer* r = rt.CreateGameObject("r")->AddComponent<MeshRenderer>();
    EXPECT_EQ(nullptr, r->SharedMaterial());
    EXPECT_EQ(&Material::Default(), &r->DrawMaterial());
    // With no material set, the copy is made from the default one. Writing black to the default
    // itself would recolour other renderers that have no material.
    r->GetMaterial()->SetColor("_Color", Color::Black());
    EXPECT_TRUE(Near(Color::White(), Material::Default().GetColor("_Color")));
}

TEST(RenderMaterial, AnimationClipsDriveColoursOfTheRenderersOwnInstance) {
    Runtime rt;
    Material shared("Dust", ShaderKind::Additive);
    SkinnedMeshRenderer* r = rt.CreateGameObject("figure")->AddComponent<SkinnedMeshRenderer>();
    r->SetMaterial(&shared);
    // Goes through the MaterialColorTarget interface, so the test needs nothing of the renderer's
    // own methods to set a colour.
    MaterialColorTarget& target = *r;
    target.SetAnimatedColor("_TintColor", Color(1.0f, 1.0f, 1.0f, 0.25f));
    Color read;
    ASSERT_TRUE(target.GetAnimatedColor("_TintColor", read));
    EXPECT_TRUE(Near(Color(1.0f, 1.0f, 1.0f, 0.25f), read));
    // Setting an animated colour makes the copy by itself, with no GetMaterial call first, so the
    // shared tint stays white.
    EXPECT_TRUE(r->HasMaterialInstance());
    EXPECT_TRUE(Near(Color::White(), shared.GetColor("_TintColor")));
    // Unlike GetColor, which answers white for a missing property, this reports failure.
    EXPECT_FALSE(target.GetAnimatedColor("_Unknown", read));
}

TEST(RenderMaterial, EveryShippedMaterialLoads) {
    const std::filesystem::path folder = std::filesystem::path(RYVANE_CONTENT_DIR) / "materials";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_NE(nullptr, Material::Load(name));
        // A material can come back and still have logged errors, so a clean log is required as
        // well as a pointer.
        EXPECT_EQ(0, log.ErrorCount());
        ++count;
    }
    // An empty folder would pass the loop without checking anything.
    EXPECT_GT(count, 0);
    // The fade material the characters swap in blends; the one they go back to does not.
    ASSERT_NE(nullptr, Material::Load("figure_fade"));
    EXPECT_EQ(ShaderKind::Transparent, Material::Load("figure_fade")->Kind());
}
