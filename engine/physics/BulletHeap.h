// BulletHeap: where the collision library takes its memory from (private to engine/physics).
//
// Bullet allocates through one hook of its own, not through operator new. Left to itself it takes
// a block from the system heap each time its bounding-volume trees insert a node, which they do
// every step as bodies move from one tree to the other, and every time a collider comes into play.
// BulletHeap is installed in that hook when the program starts: blocks up to kLargestPooled bytes
// are cut from slabs and, once given back, kept on a free list of their size to be handed out
// again, so a world in steady use takes nothing new from the system once it has reached its peak
// (slabs come two at a time, so a peak a little past the last one fits too).
// Larger blocks (the library's growing arrays) come from malloc and go back to it. Slabs are never
// given back: the heap is bounded by the most the library ever held at once. Blocks from before
// the hook was installed are told apart by address and go back to malloc.
//
// In the sanitizer build a block is poisoned while it waits on a free list (all but the link at its
// start), so a use of freed collision memory is still caught.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ry {

class BulletHeap {
public:
    static constexpr size_t kLargestPooled = 512;
    static constexpr size_t kSlabBytes = 16 * 1024;

    struct Stats {
        uint64_t systemAllocations = 0;  // blocks and slabs taken from malloc since the start
        uint64_t pooledInUse = 0;        // pooled blocks held by the library now
    };

    // True once the hook is in place (it is put there as the program starts).
    static bool Installed();
    static Stats GetStats();
};

}  // namespace ry
