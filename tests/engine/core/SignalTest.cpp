// Signal: listeners are called in connection order; a listener whose owner is destroyed is skipped
// (also when that happens inside a dispatch); listeners added or removed during a dispatch change
// only later dispatches; dead listeners do not pile up.
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

using namespace ry;

namespace {

class Owner : public Object {};

struct Journal {
    std::vector<std::string> calls;
    std::string Joined() const {
        std::string out;
        for (const std::string& c : calls)
            out += (out.empty() ? "" : " ") + c;
        return out;
    }
};

TEST(Signal, ListenersAreCalledInConnectionOrderWithTheArguments) {
    Signal<int, const std::string&> signal;
    Journal j;
    for (const char* name : {"a", "b", "c"})
        signal.Connect(nullptr, [&j, name](int n, const std::string& s) {
            j.calls.push_back(std::string(name) + std::to_string(n) + s);
        });
    signal.Emit(7, "x");
    EXPECT_EQ("a7x b7x c7x", j.Joined());
    EXPECT_EQ(3u, signal.ListenerCount());
}

TEST(Signal, ADestroyedOwnersListenerIsSkippedAndDropped) {
    Signal<> signal;
    Journal j;
    auto first = std::make_unique<Owner>();
    auto second = std::make_unique<Owner>();
    signal.Connect(first.get(), [&j] { j.calls.push_back("first"); });
    signal.Connect(second.get(), [&j] { j.calls.push_back("second"); });
    first.reset();
    signal.Emit();
    EXPECT_EQ("second", j.Joined());
    EXPECT_EQ(1u, signal.ListenerCount());
    EXPECT_EQ(1u, signal.SlotCount());
}

TEST(Signal, AListenerDestroyedInsideADispatchIsNotCalled) {
    Signal<> signal;
    Journal j;
    auto victim = std::make_unique<Owner>();
    // The first listener destroys the owner of the second, as a kill removes a listening enemy.
    signal.Connect(nullptr, [&] {
        j.calls.push_back("killer");
        victim.reset();
    });
    signal.Connect(victim.get(), [&j] { j.calls.push_back("victim"); });
    signal.Connect(nullptr, [&j] { j.calls.push_back("after"); });
    signal.Emit();
    signal.Emit();
    EXPECT_EQ("killer after killer after", j.Joined());
    EXPECT_EQ(2u, signal.SlotCount());
}

TEST(Signal, AListenerAddedDuringADispatchIsFirstCalledByTheNext) {
    Signal<int> signal;
    Journal j;
    bool added = false;
    signal.Connect(nullptr, [&](int n) {
        j.calls.push_back("a" + std::to_string(n));
        if (!added) {
            added = true;
            // Many listeners at once: the list must not move while it is being walked.
            for (int k = 0; k < 64; ++k)
                signal.Connect(nullptr, [&j, k](int m) {
                    if (k == 0)
                        j.calls.push_back("new" + std::to_string(m));
                });
        }
    });
    signal.Connect(nullptr, [&j](int n) { j.calls.push_back("b" + std::to_string(n)); });
    signal.Emit(1);
    EXPECT_EQ("a1 b1", j.Joined());
    signal.Emit(2);
    EXPECT_EQ("a1 b1 a2 b2 new2", j.Joined());
    EXPECT_EQ(66u, signal.ListenerCount());
}

TEST(Signal, RemovingDuringADispatchTakesEffectAtOnce) {
    Signal<> signal;
    Journal j;
    SignalId later = 0;
    SignalId self = 0;
    self = signal.Connect(nullptr, [&] {
        j.calls.push_back("self");
        signal.Disconnect(self);   // a listener leaving while it runs
        signal.Disconnect(later);  // and taking a later one with it
    });
    later = signal.Connect(nullptr, [&j] { j.calls.push_back("later"); });
    signal.Connect(nullptr, [&j] { j.calls.push_back("last"); });
    signal.Emit();
    signal.Emit();
    EXPECT_EQ("self last last", j.Joined());
    EXPECT_EQ(1u, signal.SlotCount());
}

TEST(Signal, AListenerAddedAndRemovedInTheSameDispatchIsNeverCalled) {
    Signal<> signal;
    Journal j;
    signal.Connect(nullptr, [&] {
        const SignalId id = signal.Connect(nullptr, [&j] { j.calls.push_back("ghost"); });
        signal.Disconnect(id);
    });
    signal.Emit();
    signal.Emit();
    EXPECT_EQ("", j.Joined());
    EXPECT_EQ(1u, signal.SlotCount());
}

TEST(Signal, ANestedEmitSeesTheSameListenersAndTheListStaysPut) {
    Signal<int> signal;
    Journal j;
    signal.Connect(nullptr, [&](int depth) {
        j.calls.push_back("a" + std::to_string(depth));
        if (depth == 0) {
            signal.Connect(nullptr, [&j](int d) { j.calls.push_back("late" + std::to_string(d)); });
            signal.Emit(1);
        }
    });
    signal.Connect(nullptr, [&j](int depth) { j.calls.push_back("b" + std::to_string(depth)); });
    signal.Emit(0);
    EXPECT_EQ("a0 a1 b1 b0", j.Joined());
    signal.Emit(2);
    EXPECT_EQ("a0 a1 b1 b0 a2 b2 late2", j.Joined());
}

TEST(Signal, MemberListenersAndOwnersComingAndGoingStayBounded) {
    struct Counter : Object {
        int hits = 0;
        void Hit(int n) { hits += n; }
    };
    Signal<int> signal;
    auto keeper = std::make_unique<Counter>();
    signal.Connect<&Counter::Hit>(*keeper);
    // A listener per level load, never disconnected: the dead ones are dropped as new ones come.
    for (int level = 0; level < 100; ++level) {
        auto passing = std::make_unique<Counter>();
        signal.Connect<&Counter::Hit>(*passing);
        signal.Emit(1);
        EXPECT_EQ(1, passing->hits);
    }
    EXPECT_EQ(100, keeper->hits);
    EXPECT_LE(signal.SlotCount(), 2u);
    signal.DisconnectAll();
    signal.Emit(1);
    EXPECT_EQ(100, keeper->hits);
    EXPECT_EQ(0u, signal.SlotCount());
}

}  // namespace
