// Pointers: phases per frame; a tap between two frames still shows as Began, then Ended.
#include <gtest/gtest.h>

#include "engine/input/PointerTracker.h"

using namespace ry;

namespace {
// Drives a PointerTracker by hand and checks the phase that each pointer shows in each frame. A
// test calls BeginFrame to age what the last frame left, then Apply for the events of the new
// frame, then reads the list. Find looks a pointer up by id and returns null when it is not
// listed; tests that may hold two entries with one id, or that check the order, index the list
// instead.
const Pointer* Find(const PointerTracker& t, int64_t id) {
    for (const Pointer& p : t.Pointers())
        if (p.id == id)
            return &p;
    return nullptr;
}
}  // namespace

TEST(PointerTracker, PhasesFollowTheFinger) {
    PointerTracker t;
    t.BeginFrame();
    t.Apply({7, PointerPhase::Began, 10.0f, 20.0f});
    ASSERT_NE(nullptr, Find(t, 7));
    EXPECT_EQ(PointerPhase::Began, Find(t, 7)->phase);

    t.BeginFrame();
    EXPECT_EQ(PointerPhase::Stationary, Find(t, 7)->phase);

    t.BeginFrame();
    t.Apply({7, PointerPhase::Moved, 15.0f, 25.0f});
    EXPECT_EQ(PointerPhase::Moved, Find(t, 7)->phase);
    EXPECT_EQ(15.0f, Find(t, 7)->x);

    t.BeginFrame();
    t.Apply({7, PointerPhase::Ended, 16.0f, 26.0f});
    EXPECT_EQ(PointerPhase::Ended, Find(t, 7)->phase);

    // An ended pointer stays listed for the frame in which it ended; the next BeginFrame drops it.
    t.BeginFrame();
    EXPECT_EQ(nullptr, Find(t, 7));
}

TEST(PointerTracker, TapBetweenFramesIsBeganThenEnded) {
    PointerTracker t;
    t.BeginFrame();
    t.Apply({Pointer::kMouseId, PointerPhase::Began, 5.0f, 5.0f});
    t.Apply({Pointer::kMouseId, PointerPhase::Ended, 6.0f, 6.0f});
    ASSERT_EQ(1u, t.Pointers().size());
    EXPECT_EQ(PointerPhase::Began, t.Pointers()[0].phase);
    // The release was applied in the frame of the press, so it is held back until this BeginFrame.
    // Applied at once, it would overwrite Began before a reader saw it.
    t.BeginFrame();
    ASSERT_EQ(1u, t.Pointers().size());
    EXPECT_EQ(PointerPhase::Ended, t.Pointers()[0].phase);
    t.BeginFrame();
    EXPECT_TRUE(t.Pointers().empty());
}

TEST(PointerTracker, StrayEventsAreIgnored) {
    PointerTracker t;
    t.BeginFrame();
    t.Apply({3, PointerPhase::Moved, 1.0f, 1.0f});
    t.Apply({3, PointerPhase::Ended, 1.0f, 1.0f});
    EXPECT_TRUE(t.Pointers().empty());
    t.Apply({3, PointerPhase::Began, 1.0f, 1.0f});
    t.Apply({3, PointerPhase::Began, 2.0f, 2.0f});  // a second down for a finger that is down
    ASSERT_EQ(1u, t.Pointers().size());
    // The repeated down keeps the single entry but moves it, from x = 1 to x = 2.
    EXPECT_EQ(2.0f, t.Pointers()[0].x);
}

TEST(PointerTracker, ANewTouchWithTheIdOfOneThatJustEndedIsItsOwnPointer) {
    PointerTracker t;
    t.BeginFrame();
    t.Apply({1, PointerPhase::Began, 1.0f, 1.0f});
    t.BeginFrame();
    t.Apply({1, PointerPhase::Ended, 1.0f, 1.0f});
    // The first touch already shows Ended in this frame, so the new down gets an entry of its own
    // behind it instead of reviving the old one.
    t.Apply({1, PointerPhase::Began, 9.0f, 9.0f});
    ASSERT_EQ(2u, t.Pointers().size());
    EXPECT_EQ(PointerPhase::Ended, t.Pointers()[0].phase);
    EXPECT_EQ(PointerPhase::Began, t.Pointers()[1].phase);
    t.BeginFrame();
    ASSERT_EQ(1u, t.Pointers().size());
    EXPECT_EQ(9.0f, t.Pointers()[0].x);
}

TEST(PointerTracker, CancelAllEndsEveryFinger) {
    PointerTracker t;
    t.BeginFrame();
    t.Apply({1, PointerPhase::Began, 1.0f, 1.0f});
    t.BeginFrame();
    t.Apply({2, PointerPhase::Began, 2.0f, 2.0f});
    t.CancelAll();
    EXPECT_EQ(PointerPhase::Canceled, t.Pointers()[0].phase);
    EXPECT_EQ(PointerPhase::Began, t.Pointers()[1].phase) << "a new finger still shows once";
    t.BeginFrame();
    ASSERT_EQ(1u, t.Pointers().size());
    EXPECT_EQ(PointerPhase::Canceled, t.Pointers()[0].phase);
    t.BeginFrame();
    EXPECT_TRUE(t.Pointers().empty());
}

TEST(PointerTracker, ASwarmOfFingersIsCapped) {
    PointerTracker t;
    t.BeginFrame();
    for (int i = 0; i < 100; ++i)
        t.Apply({i, PointerPhase::Began, 0.0f, 0.0f});
    // The loop must offer at least kMaxPointers distinct ids, or the cap would not be reached.
    EXPECT_EQ(static_cast<size_t>(PointerTracker::kMaxPointers), t.Pointers().size());
}
