/*
 * Gives each Object a slot in one process-wide table and changes the slot's generation when the
 * object dies. A handle remembers both numbers, and IsAlive compares them with the table.
 */
#include "engine/core/Object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace ry {
namespace {

struct Slot {
    uint32_t generation = 1;
    bool used = false;
};

struct HandleTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    uint64_t nextInstanceId = 1;
    uint64_t deaths = 0;
    int live = 0;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() {
    HandleTable& t = Table();
    if (t.freeSlots.empty()) {
        t.slots.push_back({});
        m_slot = static_cast<uint32_t>(t.slots.size() - 1);
    } else {
        m_slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    Slot& s = t.slots[m_slot];
    s.used = true;
    m_generation = s.generation;
    m_instanceId = t.nextInstanceId++;
    ++t.live;
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& s = t.slots[m_slot];
    s.used = false;
    // An object in slot 3 with generation 1 dies and the slot moves to 2. The next object there
    // carries generation 2, so IsAlive(3, 1) stays false although the slot is in use again.
    ++s.generation;
    t.freeSlots.push_back(m_slot);
    --t.live;
    ++t.deaths;
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    const HandleTable& t = Table();
    return slot < t.slots.size() && t.slots[slot].used && t.slots[slot].generation == generation;
}

int Object::LiveCount() {
    return Table().live;
}

uint64_t Object::DeathCount() {
    return Table().deaths;
}

void DereferencedEmptyRef() {
    constexpr const char* kWhat = "CORE: dereference of an empty Ref (its target was destroyed or never set)";
    Log::Error(kWhat);
    // abort runs no destructors, so buffered lines are pushed out first.
    Log::Flush();
    std::fprintf(stderr, "%s\n", kWhat);
    std::abort();
}

}  // namespace ry
