// The collision world keeps only the bodies that changed up to date, and a character's move reuses
// what its last move found where it stopped: whatever changes between two queries, the next one
// sees the world as it is now.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryStats.h"

using namespace ry;
using test::CapsuleClearance;
using test::PhysicsFixture;

namespace {

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

class QuerySync : public PhysicsFixture {
public:
    // A walled yard of 40 crates that never move, so a sync that visits everything shows.
    void Yard() {
        Ground();
        for (int i = 0; i < 40; ++i)
            Box("Crate", Vector3(-30.0f + 1.5f * static_cast<float>(i), 0.5f, -30.0f), Vector3(1.0f));
    }
    QueryStats Since(const QueryStats& before) {
        const QueryStats& now = World().Stats();
        QueryStats d;
        d.moverSweeps = now.moverSweeps - before.moverSweeps;
        d.contactQueries = now.contactQueries - before.contactQueries;
        d.rays = now.rays - before.rays;
        d.bodiesChecked = now.bodiesChecked - before.bodiesChecked;
        d.bodiesSynced = now.bodiesSynced - before.bodiesSynced;
        d.broadphaseWalks = now.broadphaseWalks - before.broadphaseWalks;
        return d;
    }
    // Whether the character's next move may start without looking for contacts again.
    bool StillClear(CharacterController* cc) {
        return World().MoverStillClear(*cc, cc->WorldCenter(), cc->SkinWidth() - 1e-3f, cc->Radius());
    }
    // Distance along +Z from the origin at height 0.5 to the first solid thing (-1: nothing).
    float RayForward() {
        RaycastHit hit;
        return Physics::Raycast(Vector3(0.0f, 0.5f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), 50.0f, -1, hit) ? hit.distance
                                                                                                      : -1.0f;
    }
};

// A wall 1 deep whose near face is 4.5 ahead of the ray, two levels down a small hierarchy:
// Rig (at the origin) / Arm / Wall (5 ahead).
struct Rig {
    GameObject* rig = nullptr;
    GameObject* arm = nullptr;
    BoxCollider* wall = nullptr;
    GameObject* elsewhere = nullptr;  // an empty object 3 further ahead
};

struct ChangeCase {
    const char* name;
    std::function<void(Rig&)> change;
    float distance;  // where the ray hits afterwards (-1: nothing)
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class QuerySyncChanges : public QuerySync, public ::testing::WithParamInterface<ChangeCase> {};

}  // namespace

// Whatever moves the wall, itself or through an ancestor, the next ray sees it where it is now
// without anyone asking for a sync, and the world looks at the changed body alone.
TEST_P(QuerySyncChanges, TheNextQuerySeesTheChangeAndVisitsOnlyWhatChanged) {
    const ChangeCase& c = GetParam();
    Yard();
    Rig r;
    r.rig = rt.CreateGameObject("Rig");
    r.arm = rt.CreateGameObject("Arm");
    r.arm->GetTransform().SetParent(&r.rig->GetTransform());
    r.elsewhere = rt.CreateGameObject("Elsewhere");
    r.elsewhere->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 3.0f));
    GameObject* wall = rt.CreateGameObject("Wall");
    wall->GetTransform().SetParent(&r.arm->GetTransform());
    wall->GetTransform().SetLocalPosition(Vector3(0.0f, 0.5f, 5.0f));
    r.wall = wall->AddComponent<BoxCollider>();
    r.wall->SetSize(Vector3(2.0f, 1.0f, 1.0f));
    ASSERT_NEAR(RayForward(), 4.5f, 1e-3f);

    const QueryStats before = World().Stats();
    EXPECT_NEAR(RayForward(), 4.5f, 1e-3f);
    EXPECT_EQ(Since(before).bodiesChecked, 0u) << "nothing changed, nothing to look at";

    c.change(r);
    const QueryStats changed = World().Stats();
    EXPECT_NEAR(RayForward(), c.distance, 1e-3f) << c.name;
    EXPECT_LE(Since(changed).bodiesChecked, 1u) << c.name << ": only the wall's body";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, QuerySyncChanges,
    ::testing::Values(
        ChangeCase{"WallMoved", [](Rig& r) { r.wall->GetTransform().SetLocalPosition(Vector3(0.0f, 0.5f, 7.0f)); },
                   6.5f},
        ChangeCase{"ParentMoved", [](Rig& r) { r.arm->GetTransform().SetLocalPosition(Vector3(0.0f, 0.0f, 2.0f)); },
                   6.5f},
        ChangeCase{"GrandparentMoved", [](Rig& r) { r.rig->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 5.0f)); },
                   9.5f},
        ChangeCase{"GrandparentTurnedAway",
                   [](Rig& r) { r.rig->GetTransform().SetEulerAngles(Vector3(0.0f, 180.0f, 0.0f)); }, -1.0f},
        ChangeCase{"GrandparentScaled", [](Rig& r) { r.rig->GetTransform().SetLocalScale(Vector3(1.0f, 1.0f, 2.0f)); },
                   9.0f},
        ChangeCase{"ReparentedElsewhere",
                   [](Rig& r) { r.wall->GetTransform().SetParent(&r.elsewhere->GetTransform(), false); }, 7.5f},
        ChangeCase{"CentreShifted", [](Rig& r) { r.wall->SetCenter(Vector3(0.0f, 0.0f, -2.0f)); }, 2.5f},
        ChangeCase{"Resized", [](Rig& r) { r.wall->SetSize(Vector3(2.0f, 1.0f, 3.0f)); }, 3.5f},
        ChangeCase{"SwitchedOff", [](Rig& r) { r.wall->SetEnabled(false); }, -1.0f},
        ChangeCase{"ParentDeactivated", [](Rig& r) { r.arm->SetActive(false); }, -1.0f}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// A static object moved between two queries: the next character move and the next ray meet it.
TEST_F(QuerySync, AStaticObjectMovedBetweenQueriesIsMetWhereItIsNow) {
    Yard();
    BoxCollider* door = Box("Door", Vector3(20.0f, 1.5f, 0.0f), Vector3(4.0f, 3.0f, 0.5f));
    CharacterController* cc = Character("Hero", Vector3(0.0f));
    for (int i = 0; i < 5; ++i) {
        cc->Move(Vector3(0.0f, -0.15f, 0.05f));
        rt.Step(kFrame);
    }
    const float z = Feet(cc).z;
    // The door slides shut across the way, its near face 1 ahead of the capsule.
    door->GetTransform().SetPosition(Vector3(0.0f, 1.5f, z + 0.5f + 1.0f + 0.25f));
    for (int i = 0; i < 30; ++i) {
        cc->Move(Vector3(0.0f, -0.15f, 0.2f));
        rt.Step(kFrame);
    }
    EXPECT_NEAR(Feet(cc).z, z + 1.0f - cc->SkinWidth(), 0.02f);
    const float doorZ = door->GetTransform().Position().z;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-5.0f, 1.0f, doorZ), Vector3(1.0f, 0.0f, 0.0f), 10.0f, -1, hit));
    EXPECT_EQ(hit.collider.Get(), door);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

// ---- something comes to touch a character between two of its moves ---------------------------

namespace {

// A crate that ends up 0.1 inside the side of a character standing at the origin (near face at
// x = 0.4, the capsule's side at 0.5), or that was there all along and starts to count.
struct Arrival {
    BoxCollider* crate = nullptr;
    CharacterController* hero = nullptr;
    GameObject* holder = nullptr;  // parent of the crate in the cases that need one
};

constexpr float kCrateX = 0.9f;
constexpr int kHiddenLayer = 5;  // the hero's layer (0) ignores it at first where the case says so

struct ArrivalCase {
    const char* name;
    std::function<void(QuerySync&, Arrival&)> before;  // set up before the hero's first move
    std::function<void(QuerySync&, Arrival&)> change;  // between its first and second moves
};

void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.name;
}

class QuerySyncArrivals : public QuerySync, public ::testing::WithParamInterface<ArrivalCase> {};

void CrateAt(QuerySync& t, Arrival& a, const Vector3& center, int layer = 0) {
    a.crate = t.Box("Crate", center, Vector3(1.0f, 2.0f, 1.0f), layer);
}
const Vector3 kTouching(kCrateX, 1.0f, 0.0f);
// Beside the hero's front corner, close enough to be looked at but not touching it (0.14 away).
const Vector3 kAtTheCorner(0.95f, 1.0f, 0.95f);
const Vector3 kFarAway(kCrateX, 1.0f, 30.0f);

}  // namespace

// The hero stands still for two frames, the crate comes to touch it, then the hero runs into the
// crate at 20 units per second over a 1/10 s frame. Its spot is no longer clear, so the move begins
// by looking for contacts again and pushing the hero out, and the hero ends outside the crate.
TEST_P(QuerySyncArrivals, ACharacterRunningIntoWhatJustCameToTouchItIsStopped) {
    const ArrivalCase& c = GetParam();
    Ground();
    Arrival a;
    a.hero = Character("Hero", Vector3(0.0f));
    c.before(*this, a);
    World().IgnoreLayerCollision(0, kHiddenLayer, true);
    a.hero->Move(Vector3(0.0f, -0.15f, 0.0f));
    const QueryStats settled = World().Stats();
    a.hero->Move(Vector3(0.0f, -0.15f, 0.0f));
    ASSERT_NEAR(Feet(a.hero).x, 0.0f, 1e-4f) << c.name << ": the crate does not count yet";
    EXPECT_EQ(Since(settled).contactQueries, 0u) << c.name << ": the last look shows nothing near, at either end";
    EXPECT_TRUE(StillClear(a.hero)) << c.name;

    c.change(*this, a);
    World().Sync();
    EXPECT_FALSE(StillClear(a.hero)) << c.name << ": the crate touches it now";
    const QueryStats changed = World().Stats();
    a.hero->Move(Vector3(2.0f, -1.0f, 0.0f));
    EXPECT_GE(Since(changed).contactQueries, 2u) << c.name << ": it looks again before it moves";
    const Vector3 crate = a.crate->GetTransform().Position();
    EXPECT_GE(CapsuleClearance(*a.hero, crate, a.crate->Size()), -1e-3f) << c.name << ": inside the crate";
    if (std::abs(crate.z) < 1e-3f) {  // right across the way: the run ends at it
        EXPECT_LT(Feet(a.hero).x, crate.x) << c.name << ": through the crate";
    }
    EXPECT_GT(Feet(a.hero).x, -0.3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, QuerySyncArrivals,
    ::testing::Values(
        ArrivalCase{"MovedIn", [](QuerySync& t, Arrival& a) { CrateAt(t, a, kFarAway); },
                    [](QuerySync&, Arrival& a) { a.crate->GetTransform().SetPosition(kTouching); }},
        ArrivalCase{"CarriedInByItsParent",
                    [](QuerySync& t, Arrival& a) {
                        a.holder = t.rt.CreateGameObject("Cart");
                        a.holder->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 30.0f));
                        CrateAt(t, a, kFarAway);
                        a.crate->GetTransform().SetParent(&a.holder->GetTransform());
                    },
                    [](QuerySync&, Arrival& a) { a.holder->GetTransform().SetPosition(Vector3(0.0f)); }},
        ArrivalCase{"SlidInFromBeside", [](QuerySync& t, Arrival& a) { CrateAt(t, a, kAtTheCorner); },
                    [](QuerySync&, Arrival& a) {
                        a.crate->GetTransform().SetPosition(kAtTheCorner - Vector3(0.2f, 0.0f, 0.2f));
                    }},
        ArrivalCase{"Created", [](QuerySync&, Arrival&) {}, [](QuerySync& t, Arrival& a) { CrateAt(t, a, kTouching); }},
        ArrivalCase{"SwitchedOn",
                    [](QuerySync& t, Arrival& a) {
                        CrateAt(t, a, kTouching);
                        a.crate->SetEnabled(false);
                    },
                    [](QuerySync&, Arrival& a) { a.crate->SetEnabled(true); }},
        ArrivalCase{"GrownIntoIt",
                    [](QuerySync& t, Arrival& a) {
                        CrateAt(t, a, kTouching + Vector3(0.2f, 0.0f, 0.0f));
                        a.crate->SetSize(Vector3(0.2f, 2.0f, 1.0f));
                    },
                    [](QuerySync&, Arrival& a) { a.crate->SetSize(Vector3(1.4f, 2.0f, 1.0f)); }},
        ArrivalCase{"TriggerMadeSolid",
                    [](QuerySync& t, Arrival& a) {
                        CrateAt(t, a, kTouching);
                        a.crate->SetIsTrigger(true);
                    },
                    [](QuerySync&, Arrival& a) { a.crate->SetIsTrigger(false); }},
        ArrivalCase{"LayerNowCollides", [](QuerySync& t, Arrival& a) { CrateAt(t, a, kTouching, kHiddenLayer); },
                    [](QuerySync&, Arrival& a) { a.crate->GetGameObject().SetLayer(0); }},
        ArrivalCase{"MatrixNowCollides", [](QuerySync& t, Arrival& a) { CrateAt(t, a, kTouching, kHiddenLayer); },
                    [](QuerySync& t, Arrival&) { t.World().IgnoreLayerCollision(0, kHiddenLayer, false); }},
        ArrivalCase{"NoLongerTheHerosOwn",
                    [](QuerySync& t, Arrival& a) {
                        CrateAt(t, a, kTouching);
                        a.crate->GetTransform().SetParent(&a.hero->GetTransform());
                    },
                    [](QuerySync&, Arrival& a) { a.crate->GetTransform().SetParent(nullptr); }}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

// ---- the cost of a move ---------------------------------------------------------------------

// A character walking on open ground, as the game walks it (a run with the pull down): one sweep
// sideways and one look for contacts where it stops, which also finds the ground to come down onto;
// the push at its start is answered by the last move's look. Crates elsewhere, another character
// walking in the distance and a crate moved far away do not change that; a crate moved next to it
// does, for one move.
TEST_F(QuerySync, AWalkOnOpenGroundTakesOneSweepAndOneContactQuery) {
    Yard();
    CharacterController* hero = Character("Hero", Vector3(0.0f));
    CharacterController* other = Character("Other", Vector3(15.0f, 0.0f, 0.0f));
    BoxCollider* crate = Box("Loose", Vector3(-15.0f, 0.5f, 0.0f), Vector3(1.0f));
    const Vector3 step(0.0f, -0.15f, 0.1f);
    for (int i = 0; i < 3; ++i) {
        hero->Move(step);
        other->Move(step);
    }
    for (int i = 0; i < 20; ++i) {
        const QueryStats before = World().Stats();
        hero->Move(step);
        const QueryStats d = Since(before);
        EXPECT_EQ(d.moverSweeps, 1u) << "frame " << i;
        EXPECT_EQ(d.contactQueries, 1u) << "frame " << i;
        EXPECT_LE(d.bodiesSynced, 2u) << "frame " << i << ": the crate moved since, and the hero once placed";
        EXPECT_LE(d.bodiesChecked, 4u) << "frame " << i << ": what told the world it moved, not the yard";
        EXPECT_TRUE(hero->IsGrounded());
        other->Move(step);
        crate->GetTransform().SetPosition(Vector3(-15.0f, 0.5f, static_cast<float>(i)));
    }
    const Vector3 feet = Feet(hero);
    crate->GetTransform().SetPosition(feet + Vector3(0.0f, 0.5f, 1.0f));
    const QueryStats before = World().Stats();
    hero->Move(Vector3(0.0f, -0.15f, 0.0f));
    EXPECT_GE(Since(before).contactQueries, 2u) << "a crate moved next to it: it looks again before it moves";
}

// ---- one gathering per move ----------------------------------------------------------------

namespace {

// How far the capsule's surface is from a box turned by nothing (negative: inside).
float Clearance(const CharacterController& cc, const BoxCollider& box) {
    const Vector3 c = cc.WorldCenter();
    const float half = std::max(0.0f, 0.5f * cc.Height() - cc.Radius());
    const Vector3 center = box.GetTransform().Position();
    const Vector3 size = box.Size();
    // The segment's nearest point to the box, found along the segment in small steps.
    float best = 1e9f;
    for (int i = 0; i <= 100; ++i) {
        const Vector3 p = c + Vector3(0.0f, -half + 2.0f * half * static_cast<float>(i) / 100.0f, 0.0f);
        const Vector3 d = glm::max(glm::abs(p - center) - 0.5f * size, Vector3(0.0f));
        best = std::min(best, Math::Magnitude(d));
    }
    return best - cc.Radius();
}

}  // namespace

// A character walking into a crowd slides along the others: every sweep and look of each move takes
// what it may meet from the one gathering the move made where it began.
TEST_F(QuerySync, AWalkIntoACrowdWalksTheBroadphaseOncePerMove) {
    Yard();
    CharacterController* hero = Character("Hero", Vector3(0.0f));
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 0.7f - 1.75f;
        Character("Crowd", Vector3(std::sin(a) * 1.4f, 0.0f, 1.6f + std::cos(a) * 0.4f));
    }
    const Vector3 step(0.02f, -0.15f, 0.1f);
    for (int i = 0; i < 3; ++i)
        hero->Move(step);
    int blocked = 0;
    for (int i = 0; i < 30; ++i) {
        const QueryStats before = World().Stats();
        const CollisionFlags flags = hero->Move(step);
        const QueryStats d = Since(before);
        EXPECT_EQ(d.broadphaseWalks, 1u) << "frame " << i;
        blocked += HasFlag(flags, CollisionFlags::Sides) ? 1 : 0;
    }
    EXPECT_GT(blocked, 10) << "the crowd should stand in the way";
}

// A move that is pushed out of something further than its own way reaches asks the broadphase
// again for what lies there: the crate beyond, which the move's gathering did not hold, still stops it.
TEST_F(QuerySync, AMovePushedBeyondItsReachStillMeetsWhatLiesThere) {
    Ground();
    BoxCollider* behind = Box("Behind", Vector3(-0.85f, 1.0f, 0.0f), Vector3(1.3f, 2.0f, 2.0f));
    BoxCollider* ahead = Box("Ahead", Vector3(1.45f, 1.0f, 0.0f), Vector3(1.0f, 2.0f, 2.0f));
    CharacterController* hero = Character("Hero", Vector3(0.0f));  // 0.3 inside the crate behind it
    ASSERT_LT(Clearance(*hero, *behind), -0.25f);
    const QueryStats before = World().Stats();
    hero->Move(Vector3(0.2f, -0.05f, 0.0f));
    EXPECT_GE(Since(before).broadphaseWalks, 2u) << "looked again beyond the move's own reach";
    EXPECT_GE(Clearance(*hero, *behind), hero->SkinWidth() - 2e-3f);
    EXPECT_GE(Clearance(*hero, *ahead), hero->SkinWidth() - 2e-3f);
    EXPECT_LT(Clearance(*hero, *ahead), 0.05f) << "walked up to the crate ahead";
}

// In a crowd the others move every frame. A standing character asks only those that moved where
// they are now: one that stays clear of its skin costs it no look, one that comes within it does,
// and the character ends a skin away from it.
TEST_F(QuerySync, AStandingCharacterLooksAgainOnlyWhenANeighbourCameWithinItsSkin) {
    Yard();
    CharacterController* hero = Character("Hero", Vector3(0.0f));
    CharacterController* other = Character("Other", Vector3(1.3f, 0.0f, 0.0f));
    for (int i = 0; i < 3; ++i) {
        hero->Move(Vector3(0.0f, -0.15f, 0.0f));
        other->Move(Vector3(0.0f, -0.15f, 0.0f));
    }
    const struct {
        float otherX;  // the other's feet; the capsules' sides are otherX - 1 apart
        bool looks;
    } steps[] = {{1.25f, false}, {1.1f, false}, {1.03f, false}, {1.01f, true}, {1.2f, false}};
    for (const auto& step : steps) {
        Transform& t = other->GetTransform();
        t.SetPosition(Vector3(step.otherX, t.Position().y, t.Position().z));
        const QueryStats before = World().Stats();
        hero->Move(Vector3(0.0f, -0.15f, 0.0f));
        EXPECT_EQ(Since(before).contactQueries > 0u, step.looks) << "the other at " << step.otherX;
        const float apart = Math::Distance(Flat(hero->WorldCenter()), Flat(other->WorldCenter())) - 1.0f;
        EXPECT_GE(apart, hero->SkinWidth() - 2e-3f) << "the other at " << step.otherX;
        EXPECT_TRUE(hero->IsGrounded()) << "the other at " << step.otherX;
    }
}

// ---- lifted between two moves ---------------------------------------------------------------

namespace {

struct LiftCase {
    const char* name;
    float lift;         // how far the character is raised between its moves
    Vector3 boxCenter;  // something near it (size 4 x 1 x 4 above, 1 x 4 x 4 beside)
    bool above;
    bool stillClear;  // its next move may start from what the last one found
};

void PrintTo(const LiftCase& c, std::ostream* os) {
    *os << c.name;
}

class QuerySyncLifts : public QuerySync, public ::testing::WithParamInterface<LiftCase> {};

}  // namespace

// The game lifts a character by a frame's worth of 1 unit per second before each move. From what
// the last move found where it stopped the next one knows that nothing is too close, unless the
// lift brought it near something above, or moved it further than the last look reached.
TEST_P(QuerySyncLifts, ALiftedCharacterKnowsWhetherItCameTooCloseToAnything) {
    const LiftCase& c = GetParam();
    Ground();
    Box("Near", c.boxCenter, c.above ? Vector3(4.0f, 1.0f, 4.0f) : Vector3(1.0f, 4.0f, 4.0f));
    CharacterController* hero = Character("Hero", Vector3(0.0f));
    hero->Move(Vector3(0.0f, -0.15f, 0.0f));
    ASSERT_TRUE(StillClear(hero)) << c.name;
    Transform& t = hero->GetTransform();
    t.SetPosition(t.Position() + Vector3(0.0f, c.lift, 0.0f));
    EXPECT_EQ(StillClear(hero), c.stillClear) << c.name;
    const QueryStats before = World().Stats();
    hero->Move(Vector3(0.0f, -0.15f, 0.0f));
    EXPECT_EQ(Since(before).contactQueries > 1u, !c.stillClear) << c.name;
    EXPECT_GE(hero->WorldCenter().y, 1.0f + hero->SkinWidth() - 2e-3f) << c.name << ": stands on the ground";
    if (c.above) {
        const float top = hero->WorldCenter().y + 1.0f;
        EXPECT_LE(top, c.boxCenter.y - 0.5f - hero->SkinWidth() + 2e-3f) << c.name << ": kept off what is above";
    }
}

// The hero's capsule ends 0.02 above the ground (its top at 2.02, its side at 0.5).
INSTANTIATE_TEST_SUITE_P(
    Physics, QuerySyncLifts,
    ::testing::Values(LiftCase{"InTheOpen", 1.0f / 60.0f, Vector3(0.0f, 2.0f, 20.0f), false, true},
                      LiftCase{"AtAThirtiethInTheOpen", 1.0f / 30.0f, Vector3(0.0f, 2.0f, 20.0f), false, true},
                      LiftCase{"BesideAWall", 1.0f / 60.0f, Vector3(1.03f, 2.0f, 0.0f), false, true},
                      LiftCase{"UnderALowCeiling", 1.0f / 60.0f, Vector3(0.0f, 2.05f + 0.5f, 0.0f), true, false},
                      LiftCase{"TooFar", 0.1f, Vector3(0.0f, 2.0f, 20.0f), false, false}),
    [](const ::testing::TestParamInfo<LiftCase>& info) { return std::string(info.param.name); });
