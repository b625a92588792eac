/*
 * Checks which component Manager::Instance() gives while components are created, replaced and
 * destroyed, and after their ry::Runtime has ended. Creating a component makes it the instance,
 * and destroying one clears the instance only if it still held that place.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/agent/MonoSingleton.h"

namespace {

class Manager : public game::MonoSingleton<Manager> {
public:
    int created = 0;
    void OnCreate() override {
        // Overriding hides the base step, so it runs only because it is called here.
        MonoSingleton<Manager>::OnCreate();
        ++created;
    }
};

}  // namespace

TEST(MonoSingleton, TheLastCreatedIsTheInstanceUntilItIsDestroyed) {
    ry::Runtime rt;
    EXPECT_EQ(nullptr, Manager::Instance());
    ry::GameObject* a = rt.CreateGameObject("A");
    Manager* first = a->AddComponent<Manager>();
    EXPECT_EQ(first, Manager::Instance());
    EXPECT_EQ(1, first->created) << "a subclass extends the creation step";

    ry::GameObject* b = rt.CreateGameObject("B");
    Manager* second = b->AddComponent<Manager>();
    EXPECT_EQ(second, Manager::Instance()) << "replaced silently";

    rt.Destroy(a);  // not the instance: nothing changes
    rt.StepFrames(1);
    EXPECT_EQ(second, Manager::Instance());

    rt.Destroy(b);
    rt.StepFrames(1);
    EXPECT_EQ(nullptr, Manager::Instance());

    ry::GameObject* c = rt.CreateGameObject("C");
    Manager* third = c->AddComponent<Manager>();
    // Clearing the instance leaves the component itself alive, which is why third can be put back
    // below.
    Manager::SetInstance(nullptr);
    EXPECT_EQ(nullptr, Manager::Instance());
    Manager::SetInstance(third);
    EXPECT_EQ(third, Manager::Instance());
}

TEST(MonoSingleton, TheInstanceReadsEmptyOnceItsRuntimeIsGone) {
    {
        ry::Runtime rt;
        rt.CreateGameObject("A")->AddComponent<Manager>();
        ASSERT_NE(nullptr, Manager::Instance());
    }
    EXPECT_EQ(nullptr, Manager::Instance());
}
