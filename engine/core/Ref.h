// Ref<T>: a non-owning handle to an object or component. It reads as empty once its target has
// been destroyed; two empty handles compare equal. Cross-object links in the game are Refs, never
// raw pointers that can dangle.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace ry {

// Logs "CORE: dereference of an empty Ref" and aborts (see Ref::operator->).
[[noreturn]] void DereferencedEmptyRef();

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        m_ptr = target;
        if (target) {
            const Object* o = target;
            m_slot = o->HandleSlot();
            m_generation = o->HandleGeneration();
        } else {
            m_slot = 0;
            m_generation = 0;
        }
    }

    T* Get() const { return (m_ptr && Object::IsAlive(m_slot, m_generation)) ? m_ptr : nullptr; }
    // Reaching through an empty handle is a broken invariant, not a null to carry on with: it stops
    // the program with a message instead of touching whatever memory the target left behind. Test
    // first (`if (ref)`, or Get()) wherever the target may be gone.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }

    // Downcast (empty when the target is not a U).
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(AsObject()) == static_cast<const void*>(other.AsObject());
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    const Object* AsObject() const {
        T* p = Get();
        return p ? static_cast<const Object*>(p) : nullptr;
    }

private:
    T* Checked() const {
        T* p = Get();
        if (!p)
            DereferencedEmptyRef();
        return p;
    }

    T* m_ptr = nullptr;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

}  // namespace ry
