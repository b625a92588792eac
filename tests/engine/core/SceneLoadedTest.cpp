// OnSceneLoaded: once a load has built and woken the whole scene, every created component of it
// hears it, before the scene's first frame; objects switched off at the load, objects kept from the
// scene before, and a load that fails hear nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace ry;

namespace loadedtest {

// Components built from scene JSON get no reference to the test, so they reach its journal through
// this global. It is null outside SetUp and TearDown, and Note then records nothing.
std::vector<std::string>* g_journal = nullptr;

class Hears : public Component {
public:
    std::string label;
    bool created = false;
    bool sawLast = false;  // the last object of the scene was there, woken, when it heard

    // Binds the JSON key to the member. The value is in place before OnCreate runs, which is why
    // the journal can read "first:create".
    template <class F>
    void Fields(F& f) {
        f("label", label);
    }
    void OnCreate() override { Note("create"); }
    void OnSceneLoaded() override {
        Note("loaded");
        const GameObject* last = Runtime::Current().FindObject("Last");
        // Checks created and not just that the object is there, since an object can exist before
        // its OnCreate has run. A missing Last, or one without Hears, leaves sawLast false.
        sawLast = last && last->GetComponent<Hears>() && last->GetComponent<Hears>()->created;
    }
    void OnStart() override { Note("start"); }

private:
    void Note(const char* what) {
        // Set even without a journal, because the sawLast check of other components reads it.
        if (std::string(what) == "create")
            created = true;
        if (g_journal)
            g_journal->push_back(label + ":" + what);
    }
};

}  // namespace loadedtest

namespace {

using loadedtest::Hears;

class SceneLoaded : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::Register<Hears>("TestHears");
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("ryvane-loaded-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        Write("scenes/index.json", R"({"scenes": ["Whole", "Broken"]})");
        // Holds an inactive object, a component on a child, two components on one object, and Last
        // at the end to expose a call made too early.
        Write("scenes/Whole.json", R"({"name": "Whole", "objects": [
            {"name": "First", "components": [{"type": "TestHears", "label": "first"}]},
            {"name": "Off", "active": false, "components": [{"type": "TestHears", "label": "off"}]},
            {"name": "Parent", "children": [
                {"name": "Child", "components": [{"type": "TestHears", "label": "child"},
                                                 {"type": "TestHears", "label": "child2"}]}]},
            {"name": "Last", "components": [{"type": "TestHears", "label": "last"}]}]})");
        // A is valid and comes before the unknown type in B, so the load meets a good object
        // before it fails.
        Write("scenes/Broken.json", R"({"name": "Broken", "objects": [
            {"name": "A", "components": [{"type": "TestHears", "label": "a"}]},
            {"name": "B", "components": [{"type": "NoSuchComponent"}]}]})");
        Resources::SetContentRoot(dir.string());
        loadedtest::g_journal = &journal;
    }
    void TearDown() override {
        // The journal dies with the fixture, so the global must not go on pointing at it.
        loadedtest::g_journal = nullptr;
        Resources::SetContentRoot(RYVANE_CONTENT_DIR);
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Compares whole entries, so "child:create" does not count "child2:create".
    int Heard(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : journal)
            n += e == entry ? 1 : 0;
        return n;
    }

    std::filesystem::path dir;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(SceneLoaded, EveryWokenComponentHearsOnceTheSceneIsWholeBeforeItsFirstFrame) {
    Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Whole", error)) << error;
    // All the create entries come before the first loaded entry, both in file order. Off is
    // missing from both halves because it is inactive.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:create", "child:create", "child2:create", "last:create",
                                                 "first:loaded", "child:loaded", "child2:loaded", "last:loaded"}));
    EXPECT_TRUE(rt.FindObject("First")->GetComponent<Hears>()->sawLast) << "the whole scene is there";

    journal.clear();
    rt.Step(1.0f / 60.0f);
    rt.FindObject("Off")->SetActive(true);  // switched on later: woken, never told of the load
    rt.StepFrames(3);
    EXPECT_EQ(Heard("first:start"), 1);
    EXPECT_EQ(Heard("off:create"), 1);
    EXPECT_EQ(Heard("off:start"), 1);
    for (const std::string& e : journal)
        EXPECT_EQ(e.find(":loaded"), std::string::npos) << e << ": the load was over";
}

TEST_F(SceneLoaded, WhatWasKeptFromTheSceneBeforeAndAFailedLoadHearNothing) {
    Runtime rt;
    GameObject* kept = rt.CreateGameObject("Kept");
    // The label has to be set before the load, or an unwanted call would be journalled under
    // another name and the check for "kept:loaded" would miss it.
    kept->AddComponent<Hears>()->label = "kept";
    rt.DontDestroyOnLoad(kept);
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Whole", error)) << error;
    EXPECT_EQ(Heard("kept:loaded"), 0);
    EXPECT_EQ(Heard("first:loaded"), 1);

    journal.clear();
    {
        LogCapture log;
        EXPECT_FALSE(rt.LoadSceneNow("Broken", error));
    }
    // Only loaded entries are ruled out here; a create entry from A would pass.
    for (const std::string& e : journal)
        EXPECT_EQ(e.find(":loaded"), std::string::npos) << e;
    ASSERT_TRUE(rt.LoadSceneNow("Whole", error)) << error;
    // The journal was last cleared before the failed load, so this 1 comes from the second load of
    // Whole alone.
    EXPECT_EQ(Heard("first:loaded"), 1) << "each load tells its own scene";
    EXPECT_EQ(Heard("kept:loaded"), 0);
}
