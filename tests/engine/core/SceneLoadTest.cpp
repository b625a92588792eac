/*
 * Drives a Runtime by hand, one step at a time, to check scene loads requested from inside a
 * component's update. A small component counts its updates and asks for a scene on a chosen one;
 * the tests then look at which objects outlived the step, what the level clock reads and, for a
 * name that cannot be loaded, the quit flag and exit code. The last test needs no Runtime and
 * checks only the build list lookups.
 */
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace ry;

namespace {
class LoadsOnFrame : public Component {
public:
    int frame = 3;
    std::string target = "Empty";
    int updates = 0;
    void OnUpdate() override {
        // Equality, not >=, sends the request only once, although the component can outlive the
        // load and go on updating.
        if (++updates == frame)
            SceneManager::LoadScene(target);
    }
};
}  // namespace

TEST(SceneLoad, ReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Empty", error)) << error;
    GameObject* survivor = rt.CreateGameObject("Survivor");
    auto* loader = survivor->AddComponent<LoadsOnFrame>();
    rt.DontDestroyOnLoad(survivor);
    GameObject* doomed = rt.CreateGameObject("Doomed");
    // A Ref turns false when its object is destroyed; the raw pointer would only dangle.
    Ref<GameObject> doomedRef(doomed);
    GameObject* oldRoot = rt.FindObject("Root");
    ASSERT_NE(nullptr, oldRoot);
    Ref<GameObject> oldRootRef(oldRoot);

    rt.StepFrames(2);
    EXPECT_TRUE(doomedRef);
    EXPECT_GT(Time::TimeSinceLevelLoad(), 0.03f);
    rt.Step(1.0f / 60.0f);  // the load request is made in this frame's update
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(oldRootRef);
    EXPECT_NE(nullptr, rt.FindObject("Root"));  // the new scene's own
    EXPECT_NE(nullptr, rt.FindObject("Survivor"));
    // Two updates from StepFrames and one from Step. Reading through loader is valid only because
    // its object was kept across the load.
    EXPECT_EQ(3, loader->updates);
    EXPECT_FLOAT_EQ(0.0f, Time::TimeSinceLevelLoad());
    EXPECT_EQ("Empty", rt.ActiveScene().Name());
    EXPECT_EQ(SceneManager::BuildIndexOf("Empty"), rt.ActiveScene().BuildIndex());
    EXPECT_GE(rt.ActiveScene().BuildIndex(), 0);
}

TEST(SceneLoad, UnknownSceneRequestedDuringPlayQuitsWithAnError) {
    Runtime rt;
    auto* loader = rt.CreateGameObject("L")->AddComponent<LoadsOnFrame>();
    loader->frame = 1;
    loader->target = "NoSuchScene";
    LogCapture log;
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(rt.QuitRequested());
    EXPECT_EQ(2, rt.ExitCode());
    EXPECT_TRUE(log.Contains("NoSuchScene"));
}

TEST(SceneLoad, BuildListByIndexAndName) {
    const int empty = SceneManager::BuildIndexOf("Empty");
    ASSERT_GE(empty, 0);
    EXPECT_EQ("Empty", SceneManager::NameOfBuildIndex(empty));
    EXPECT_EQ(-1, SceneManager::BuildIndexOf("NoSuchScene"));
    EXPECT_EQ("", SceneManager::NameOfBuildIndex(99));
    EXPECT_FALSE(SceneManager::SceneExists("../secret"));
}
