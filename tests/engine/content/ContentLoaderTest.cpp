/*
 * Feeds small JSON scenes and prefabs to the content loader and checks the objects it builds or
 * the error it returns. The fixture writes the files to a temporary folder, points the
 * process-wide content root at it and registers the test components under the names used in the
 * JSON. Loading then goes through a fresh Runtime: the "type" string picks a component, and its
 * Fields method tells the loader which keys fill which members. One test covers a scene that
 * loads, and a table of broken scenes covers refusals. The rest deal with scene names, typed
 * references and missing resources.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace ry;

namespace contenttest {

// Archer skips ahead to 5, so a number in the JSON has to be taken as the enumerator's value and
// not as its place in the list.
enum class Kind { Peasant = 0, SwordsMan = 1, Archer = 5 };

// A plain struct, not a component: its own Fields method lets it be read as an element of a list
// inside a component.
struct Spawn {
    Kind EnemyType = Kind::Peasant;
    float SpawnDelay = 0.0f;
    // Passes each member by reference with its JSON key. The visitor type is a template parameter,
    // so the struct needs to know nothing about the loader.
    template <class F>
    void Fields(F& f) {
        f("EnemyType", EnemyType);
        f("SpawnDelay", SpawnDelay);
    }
};

// Holds one member for each kind of value the scene test loads. createdCount and linkedOnCreate
// stay out of Fields because OnCreate sets them, not the content.
class Zone : public Component {
public:
    bool nextLevel = false;
    // The default differs from the 2, 7 and 9 used in the JSON, so a count that was never loaded
    // cannot pass a check.
    int count = 3;
    std::string label;
    Vector3 offset{0.0f, 0.0f, 0.0f};
    Color tint;
    Ref<GameObject> LockIn;
    Ref<Transform> Point;
    std::vector<Ref<GameObject>> SpawnPoints;
    std::vector<Spawn> Spawns;
    const Prefab* Template = nullptr;
    int createdCount = 0;

    template <class F>
    void Fields(F& f) {
        f("nextLevel", nextLevel);
        f("count", count);
        f("label", label);
        f("offset", offset);
        f("tint", tint);
        f("LockIn", LockIn);
        f("Point", Point);
        f("SpawnPoints", SpawnPoints);
        f("Spawns", Spawns);
        f("Template", Template);
    }
    // The counter shows that the hook ran exactly once for an object built from a scene.
    void OnCreate() override {
        ++createdCount;
        // References are in place by the time the object wakes up.
        linkedOnCreate = static_cast<bool>(LockIn);
    }
    bool linkedOnCreate = false;
};

// Registered as "TestMarker", yet the reference error is expected to call it by its class name,
// Marker.
class Marker : public Component {};

// Its reference is to a component while the JSON path names an object, so the link needs a lookup
// on the object that was found.
class Holder : public Component {
public:
    Ref<Marker> marker;
    template <class F>
    void Fields(F& f) {
        f("marker", marker);
    }
};

}  // namespace contenttest

// The BadEnum case expects the type spelled in full, as it is here, so renaming the enum has to
// reach that text too.
RY_ENUM_NAMES(contenttest::Kind, {contenttest::Kind::Peasant, "Peasant"}, {contenttest::Kind::SwordsMan, "SwordsMan"},
              {contenttest::Kind::Archer, "Archer"});

using contenttest::Kind;
using contenttest::Zone;

class ContentLoaderTest : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so registering the same name again within one process
    // has to be accepted.
    void SetUp() override {
        ComponentRegistry::Register<Zone>("TestZone");
        ComponentRegistry::Register<contenttest::Marker>("TestMarker");
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("ryvane-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs/Prefabs");
        // The index names scenes whose files are written later by the tests that load them. Scenes
        // outside the list load too, as the name-length test shows.
        Write("scenes/index.json", R"({"scenes": ["Good", "Broken"]})");
        // The doubled folder is needed: the resource name "Prefabs/Crate" is itself looked up
        // below "prefabs/".
        Write("prefabs/Prefabs/Crate.json",
              R"({"name": "Crate", "children": [{"name": "Lid"}],
                  "components": [{"type": "TestZone", "count": 7, "LockIn": "@Lid"}]})");
        Resources::SetContentRoot(dir.string());
    }
    // The root is process-wide, so it goes back to the built-in folder before the temporary one is
    // deleted; otherwise later tests would look in a folder that is gone.
    void TearDown() override {
        Resources::SetContentRoot(RYVANE_CONTENT_DIR);
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a load reads it. The parent folder must already exist, as opening the file does not
    // create it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::filesystem::path dir;
};

TEST_F(ContentLoaderTest, BuildsASceneWithFieldsReferencesAndPrefabs) {
    // Zone1's component refers to children written after it, so links must not depend on the order
    // of the text. The two Spawns give the enum once by name and once by number.
    Write("scenes/Good.json", R"({"name": "Good", "objects": [
        {"name": "Barriers", "children": [{"name": "Gate1", "position": [1, 2, 3]}]},
        {"name": "Zone1", "position": [0, 0, 24], "layer": 10, "tag": "Zone",
         "components": [{"type": "TestZone", "nextLevel": true, "count": 2, "label": "first",
                         "offset": [1, 0, -1], "tint": [1, 0, 0, 0.5], "LockIn": "@Barriers/Gate1",
                         "Point": "@Zone1/P1", "SpawnPoints": ["@Zone1/P1", "@Zone1/P2"],
                         "Spawns": [{"EnemyType": "SwordsMan", "SpawnDelay": 0.5}, {"EnemyType": 5}],
                         "Template": "prefab:Prefabs/Crate"}],
         "children": [{"name": "P1", "position": [3, 0, 2]}, {"name": "P2"}]},
        {"prefab": "Prefabs/Crate", "name": "Crate2", "position": [5, 0, 0],
         "components": [{"type": "TestZone", "count": 9}]}
    ]})");
    Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Good", error)) << error;
    GameObject* zoneObject = rt.FindObject("Zone1");
    ASSERT_NE(nullptr, zoneObject);
    EXPECT_EQ(10, zoneObject->Layer());
    EXPECT_EQ("Zone", zoneObject->Tag());
    auto* zone = zoneObject->GetComponent<Zone>();
    ASSERT_NE(nullptr, zone);
    EXPECT_TRUE(zone->nextLevel);
    EXPECT_EQ(2, zone->count);
    EXPECT_EQ("first", zone->label);
    EXPECT_EQ(Vector3(1, 0, -1), zone->offset);
    EXPECT_EQ(Color(1, 0, 0, 0.5f), zone->tint);
    EXPECT_EQ(rt.FindObject("Barriers/Gate1"), zone->LockIn.Get());
    // Position is in world space: Zone1 at (0, 0, 24) plus P1's local (3, 0, 2) gives (3, 0, 26).
    EXPECT_EQ(Vector3(3, 0, 26), zone->Point->Position());
    ASSERT_EQ(2u, zone->SpawnPoints.size());
    EXPECT_EQ("P2", zone->SpawnPoints[1]->Name());
    ASSERT_EQ(2u, zone->Spawns.size());
    EXPECT_EQ(Kind::SwordsMan, zone->Spawns[0].EnemyType);
    EXPECT_FLOAT_EQ(0.5f, zone->Spawns[0].SpawnDelay);
    EXPECT_EQ(Kind::Archer, zone->Spawns[1].EnemyType);
    ASSERT_NE(nullptr, zone->Template);
    EXPECT_TRUE(zone->linkedOnCreate);
    EXPECT_EQ(1, zone->createdCount);

    // A placed prefab keeps its own links (relative to its root) and takes the scene's overrides.
    GameObject* crate = rt.FindObject("Crate2");
    ASSERT_NE(nullptr, crate);
    EXPECT_EQ(Vector3(5, 0, 0), crate->GetTransform().Position());
    auto* crateZone = crate->GetComponent<Zone>();
    // The scene's 9 replaces the prefab's 7.
    EXPECT_EQ(9, crateZone->count);
    // The link must lead to the Lid of this very copy, found below its own root.
    EXPECT_EQ(crate->GetTransform().Find("Lid"), &crateZone->LockIn->GetTransform());
    std::vector<Zone*> zones;
    crate->GetComponents(zones);
    // An override with the type of an existing component changes that component and does not add a
    // second one.
    EXPECT_EQ(1u, zones.size());

    // Instantiating the template at runtime.
    GameObject* copy = Instantiate(zone->Template, Vector3(0, 1, 0), Math::Euler(0, 90, 0));
    ASSERT_NE(nullptr, copy);
    // Still 7: the override on Crate2 changed only the placed copy, not the shared prefab.
    EXPECT_EQ(7, copy->GetComponent<Zone>()->count);
    EXPECT_NEAR(90.0f, copy->GetTransform().EulerAngles().y, 1e-3f);
}

// The name becomes part of the test's name, so GoogleTest allows only letters, digits and
// underscores in it.
struct BrokenCase {
    const char* name;
    const char* scene;
    const char* expected;  // fragment of the first error line
};

// ContentLoaderTest is a plain fixture, so the parameter comes in through the separate interface
// class.
class BrokenScenes : public ContentLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenScenes, AreRefusedWithAMessageNamingFileObjectAndField) {
    Write("scenes/Broken.json", GetParam().scene);
    Runtime rt;
    LogCapture log;
    std::string error;
    EXPECT_FALSE(rt.LoadSceneNow("Broken", error));
    EXPECT_NE(std::string::npos, error.find(GetParam().expected)) << error;
    EXPECT_NE(std::string::npos, error.find("Broken.json")) << error;
    // At least one, since the check leaves room for a load that logs several errors.
    EXPECT_GE(log.ErrorCount(), 1);
    EXPECT_EQ(0u, rt.Objects().size()) << "nothing of a broken scene stays";
}

// Cases range from text that does not parse, through wrong shapes and fields, to names that lead
// nowhere. A well-formed prefab name without a file is reported as missing, while one that climbs
// out with ".." is refused as a name. Nested fields are reported by path, as in
// Spawns[0].EnemyType.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScenes,
    ::testing::Values(
        BrokenCase{"BadJson", R"({"objects": [ {"name": "A",, } ]})", "bad JSON"},
        BrokenCase{"NoObjects", R"({"name": "X"})", "\"objects\" array"},
        BrokenCase{"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                   "object 'A', field 'components[0]': unknown component type 'Nope'"},
        BrokenCase{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "TestZone", "cuont": 1}]}]})",
                   "object 'A', field 'cuont': unknown field"},
        BrokenCase{"WrongType",
                   R"({"objects": [{"name": "A", "components": [{"type": "TestZone", "count": "three"}]}]})",
                   "field 'count': expected an integer"},
        BrokenCase{
            "BadEnum",
            R"({"objects": [{"name": "A", "components": [{"type": "TestZone", "Spawns": [{"EnemyType": "Boss"}]}]}]})",
            "field 'Spawns[0].EnemyType': 'Boss' is not a member of contenttest::Kind"},
        BrokenCase{"BrokenReference",
                   R"({"objects": [{"name": "A", "components": [{"type": "TestZone", "LockIn": "@Nowhere/Gate"}]}]})",
                   "broken reference '@Nowhere/Gate'"},
        BrokenCase{"MissingPrefab", R"({"objects": [{"prefab": "Prefabs/Nope"}]})", "missing prefab 'Prefabs/Nope'"},
        BrokenCase{
            "EscapingPath",
            R"({"objects": [{"name": "A", "components": [{"type": "TestZone", "Template": "prefab:../../etc/passwd"}]}]})",
            "bad resource name"},
        BrokenCase{"BadVector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                   "object 'A', field 'position': expected [x, y, z]"},
        BrokenCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", "unknown object key"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Object B exists, so the path itself resolves; the load fails only because B carries no Marker.
TEST_F(ContentLoaderTest, ReferenceWithoutTheWantedComponentIsAnError) {
    ComponentRegistry::Register<contenttest::Holder>("TestHolder");
    Write("scenes/Broken.json",
          R"({"objects": [{"name": "B"}, {"name": "A", "components": [{"type": "TestHolder", "marker": "@B"}]}]})");
    Runtime rt;
    LogCapture log;
    std::string error;
    EXPECT_FALSE(rt.LoadSceneNow("Broken", error));
    EXPECT_NE(std::string::npos, error.find("'@B' has no Marker component")) << error;
}

TEST_F(ContentLoaderTest, SceneNamesArePlainNamesOfAtMostAHundredCharacters) {
    const struct {
        std::string name;
        bool exists;
    } cases[] = {
        {std::string(100, 'L'), true},
        {"Level 2-b_final", true},
        {std::string(101, 'L'), false},  // its file is there, but the name is too long
        {"Sub.Scene", false},
    };
    for (const auto& c : cases) {
        // A file is written for the refused names as well, so a false result comes from the name
        // and not from a missing file.
        Write("scenes/" + c.name + ".json", R"({"objects": [{"name": "Here"}]})");
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.exists, SceneManager::SceneExists(c.name));
        // A new Runtime per case keeps an earlier case's "Here" object from being found in this
        // one.
        Runtime rt;
        LogCapture log;
        std::string error;
        EXPECT_EQ(c.exists, rt.LoadSceneNow(c.name, error)) << error;
        EXPECT_EQ(c.exists, rt.FindObject("Here") != nullptr);
    }
}

TEST_F(ContentLoaderTest, UnknownSceneAndMissingResourceAreReported) {
    Runtime rt;
    LogCapture log;
    std::string error;
    EXPECT_FALSE(rt.LoadSceneNow("NoSuchScene", error));
    EXPECT_NE(std::string::npos, error.find("there is no scene 'NoSuchScene' (the scenes are: ")) << error;
    for (const std::string& name : SceneManager::SceneNames())  // the message lists what exists
        EXPECT_NE(std::string::npos, error.find(name)) << error;
    // Without this, an empty list would let the loop above pass without checking anything.
    EXPECT_FALSE(SceneManager::SceneNames().empty());
    EXPECT_EQ(nullptr, Resources::Load("Prefabs/Missing"));
    EXPECT_EQ(nullptr, Resources::Load("Prefabs/Missing"));
    EXPECT_EQ(1, log.Count("Prefabs/Missing"));  // logged once per path
}
