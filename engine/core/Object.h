// Object: the base of everything a Ref<T> can point at (game objects and components).
// Every live object holds a slot in one handle table; a slot's generation changes when its object
// dies, so handles taken earlier read as empty from then on.
#pragma once

#include <cstdint>

namespace ry {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleSlot() const { return m_slot; }
    uint32_t HandleGeneration() const { return m_generation; }
    // A number unique to this object among all objects created in this run.
    uint64_t InstanceId() const { return m_instanceId; }

    // Is the object behind (slot, generation) still alive?
    static bool IsAlive(uint32_t slot, uint32_t generation);
    static int LiveCount();
    // How many objects have died in this run. Pointers to objects, checked alive while this
    // number read N, are all still good while it reads N (a cache of targets revalidates only
    // when it moves).
    static uint64_t DeathCount();

private:
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
    uint64_t m_instanceId = 0;
};

}  // namespace ry
