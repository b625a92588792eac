// Queued destruction: an object or component queued for the end of the frame may be gone before
// its turn comes (inside a tree destroyed first, or swept away by a scene load). Its queue entry
// then reads as empty and is skipped; nothing is destroyed twice. (Run under AddressSanitizer these
// tests also catch the queue touching freed memory.)
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

using namespace ry;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Destroys another object from its own OnDestroy, as a hero takes its camera offset along.
class TakesAlong : public Component {
public:
    Ref<GameObject> other;
    Ref<Component> otherComponent;
    void OnDestroy() override {
        if (GameObject* o = other.Get())
            ry::Destroy(o);
        if (Component* c = otherComponent.Get())
            ry::Destroy(c);
    }
};

class Marker : public Component {
public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

TEST(DestroyQueue, AChildQueuedBeforeItsParentIsDestroyedOnceWithTheParent) {
    Runtime rt;
    const int before = Object::LiveCount();
    GameObject* parent = rt.CreateGameObject("Parent");
    GameObject* child = rt.CreateGameObject("Child", &parent->GetTransform());
    child->AddComponent<Marker>();
    Marker::destroyed = 0;
    rt.Step(kFrame);
    Ref<GameObject> childRef(child);
    rt.Destroy(child);
    rt.Destroy(parent);  // goes first: the child's entry is stale by its turn
    rt.Step(kFrame);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(1, Marker::destroyed);
    EXPECT_EQ(before, Object::LiveCount());
    rt.Step(kFrame);
    EXPECT_EQ(before, Object::LiveCount());
}

TEST(DestroyQueue, ObjectsQueuedByDestroyHooksDuringASceneLoadAreSkippedOnceGone) {
    Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadSceneNow("Empty", error)) << error;
    const int before = Object::LiveCount();
    // The hook's targets are roots of the same scene made after the hero, so they are unloaded
    // after its hook has queued them.
    GameObject* hero = rt.CreateGameObject("Hero");
    TakesAlong* taker = hero->AddComponent<TakesAlong>();
    GameObject* other = rt.CreateGameObject("Other");
    GameObject* third = rt.CreateGameObject("Third");
    Marker* marker = third->AddComponent<Marker>();
    taker->other = Ref<GameObject>(other);
    taker->otherComponent = Ref<Component>(marker);
    rt.Step(kFrame);

    ASSERT_TRUE(rt.LoadSceneNow("Empty", error)) << error;
    rt.Step(kFrame);
    rt.Step(kFrame);
    EXPECT_EQ(nullptr, rt.FindObject("Hero"));
    EXPECT_EQ(nullptr, rt.FindObject("Other"));
    EXPECT_EQ(before, Object::LiveCount());  // the reloaded scene has as many objects as before
}

TEST(DestroyQueue, AComponentQueuedByItsParentsDestroyHookGoesOnceWithTheTree) {
    Runtime rt;
    const int before = Object::LiveCount();
    GameObject* parent = rt.CreateGameObject("Parent");
    GameObject* child = rt.CreateGameObject("Child", &parent->GetTransform());
    TakesAlong* taker = parent->AddComponent<TakesAlong>();
    taker->otherComponent = Ref<Component>(child->AddComponent<Marker>());
    Marker::destroyed = 0;
    rt.Step(kFrame);
    rt.Destroy(parent);  // the parent's hook queues the child's marker, which goes with the tree
    rt.Step(kFrame);
    rt.Step(kFrame);
    EXPECT_EQ(1, Marker::destroyed);
    EXPECT_EQ(before, Object::LiveCount());
}

// Switches another object on during its update, as a clip turns a character's weapon on, and
// has its own object destroyed in the same frame.
class SwitchesOn : public Component {
public:
    Ref<GameObject> target;
    void OnUpdate() override {
        if (GameObject* o = target.Get())
            o->SetActive(true);
        ry::Destroy(&GetGameObject());
    }
};

class Starts : public Component {
public:
    static inline int started = 0;
    void OnStart() override { ++started; }
};

TEST(DestroyQueue, AComponentSwitchedOnInTheFrameItsObjectIsDestroyedIsNeverStarted) {
    Runtime rt;
    const int before = Object::LiveCount();
    GameObject* body = rt.CreateGameObject("Body");
    GameObject* weapon = rt.CreateGameObject("Weapon", &body->GetTransform());
    weapon->AddComponent<Starts>();
    weapon->SetActive(false);
    body->AddComponent<SwitchesOn>()->target = Ref<GameObject>(weapon);
    Starts::started = 0;
    Ref<GameObject> bodyRef(body);
    // The weapon comes on during this frame, to wait for its first frame, and goes with its body
    // at the end of it.
    rt.Step(kFrame);
    EXPECT_FALSE(bodyRef);
    rt.Step(kFrame);  // the start queue holds nothing freed
    EXPECT_EQ(0, Starts::started);
    EXPECT_EQ(before, Object::LiveCount());
}

}  // namespace

// Reaching through a handle whose target is gone stops the program with a message, instead of
// using the freed object.
TEST(RefDeathTest, ReachingThroughAnEmptyHandleStopsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Runtime rt;
    GameObject* o = rt.CreateGameObject("Gone");
    Ref<GameObject> ref(o);
    rt.Destroy(o);
    rt.Step(kFrame);
    ASSERT_FALSE(ref);
    EXPECT_DEATH(ref->Name(), "dereference of an empty Ref");
    EXPECT_DEATH((void)(*ref).Name(), "dereference of an empty Ref");
    Ref<GameObject> never;
    EXPECT_DEATH(never->Name(), "dereference of an empty Ref");
}
