// The shipped game as content: every scene of the build list loads without a content error, and
// every button in it (shown or hidden) is bound to an operation that the target offers, so no tap of
// a player ever falls on nothing. The first scenes are the ones the game starts with and loads by
// build index: the first-run screen, then the three levels of world 1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/services/FixedClock.h"
#include "engine/services/ScriptedAdsService.h"
#include "engine/services/ScriptedPurchaseService.h"
#include "engine/services/StoreCatalogue.h"
#include "engine/ui/Button.h"

namespace {

std::string PathOf(const ry::GameObject& o) {
    std::string path = o.Name();
    for (const ry::Transform* t = o.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

bool Offers(const ry::GameObject& target, const std::string& call) {
    for (const auto& c : target.Components())
        if (c->HasInvocable(call))
            return true;
    return false;
}

TEST(WorldContent, TheBuildListStartsWithTheFirstRunScreenAndTheLevelsOfWorldOne) {
    ry::SceneManager::ReloadBuildList();
    const char* first[] = {"SplashScreen", "Level1", "Level2", "Level3"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ry::SceneManager::NameOfBuildIndex(i), first[i]);
    for (const char* name : {"MainMenu", "Comics01", "dojo", "Tutorial"})
        EXPECT_GE(ry::SceneManager::BuildIndexOf(name), 0) << name;
}

TEST(WorldContent, EverySceneLoadsAndEveryButtonIsBoundToAnOperationItsTargetOffers) {
    ry::SceneManager::ReloadBuildList();
    const int count = ry::SceneManager::SceneCountInBuildSettings();
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        const std::string name = ry::SceneManager::NameOfBuildIndex(i);
        SCOPED_TRACE(name);
        ry::Runtime rt;
        // The services a headless run of the program provides.
        rt.ProvideService<ry::Clock>(std::make_unique<ry::FixedClock>());
        rt.ProvideService<ry::AdsService>(std::make_unique<ry::ScriptedAdsService>(ry::LocalAdsService::Settings{}));
        rt.ProvideService<ry::PurchaseService>(
            std::make_unique<ry::ScriptedPurchaseService>(ry::StoreCatalogue::FromContent(), std::string()));
        ry::LogCapture log;
        std::string error;
        ASSERT_TRUE(rt.LoadSceneNow(name, error)) << error;
        rt.StepFrames(1);
        EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().front().text);
        // Show every hidden panel, so that the operations of components that come to life with
        // their object are listed too.
        const std::vector<ry::GameObject*> objects = rt.Objects();
        for (ry::GameObject* o : objects)
            if (!o->ActiveSelf())
                o->SetActive(true);
        int bound = 0;
        for (ry::Button* b : rt.FindObjectsOfType<ry::Button>(true)) {
            const ry::ButtonCall& call = b->OnClickCall();
            if (!call.IsSet())
                continue;  // a button its own component listens to (a store pack, a level button)
            const std::string where = PathOf(b->GetGameObject());
            const ry::GameObject* target = call.target.Get();
            ASSERT_NE(target, nullptr) << where << " has no target";
            EXPECT_TRUE(Offers(*target, call.call))
                << where << " calls '" << call.call << "' that " << PathOf(*target) << " does not offer";
            ++bound;
        }
        if (name == "SplashScreen" || name == "MainMenu") {
            EXPECT_GT(bound, 0);
        }
    }
}

}  // namespace
