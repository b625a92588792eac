// The collision library's heap: small blocks given back are handed out again, so a library that
// keeps allocating and freeing takes nothing new from the system once warm; large blocks go to the
// system each time; blocks never overlap and keep the alignment the library asks for.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/BulletHeap.h"

using ry::BulletHeap;

TEST(BulletHeap, SmallBlocksGivenBackAreHandedOutAgainAndLargeOnesGoToTheSystemEachTime) {
    ASSERT_TRUE(BulletHeap::Installed());
    const BulletHeap::Stats start = BulletHeap::GetStats();
    const size_t sizes[] = {1, 8, 56, 100, 300, 480};  // with the library's own overhead, all pooled
    constexpr int kEach = 700;
    uint64_t afterFirstRound = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::pair<unsigned char*, size_t>> blocks;
        for (size_t size : sizes)
            for (int i = 0; i < kEach; ++i) {
                auto* p = static_cast<unsigned char*>(btAlignedAlloc(size, 16));
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
                std::memset(p, static_cast<int>(blocks.size() % 251), size);
                blocks.emplace_back(p, size);
            }
        for (size_t b = 0; b < blocks.size(); ++b)  // no block was written over by another
            for (size_t k = 0; k < blocks[b].second; ++k)
                ASSERT_EQ(blocks[b].first[k], static_cast<unsigned char>(b % 251)) << "block " << b;
        EXPECT_EQ(BulletHeap::GetStats().pooledInUse, start.pooledInUse + blocks.size());
        for (auto& [p, size] : blocks)
            btAlignedFree(p);
        EXPECT_EQ(BulletHeap::GetStats().pooledInUse, start.pooledInUse);
        if (round == 0)
            afterFirstRound = BulletHeap::GetStats().systemAllocations;
        else
            EXPECT_EQ(BulletHeap::GetStats().systemAllocations, afterFirstRound) << "a warm heap takes nothing new";
    }
    EXPECT_GT(afterFirstRound, start.systemAllocations);

    for (int i = 0; i < 3; ++i) {
        const uint64_t before = BulletHeap::GetStats().systemAllocations;
        void* large = btAlignedAlloc(BulletHeap::kLargestPooled * 4, 16);
        ASSERT_NE(large, nullptr);
        std::memset(large, 0x5a, BulletHeap::kLargestPooled * 4);
        btAlignedFree(large);
        EXPECT_EQ(BulletHeap::GetStats().systemAllocations, before + 1);
    }
}
