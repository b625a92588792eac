// ActionHandle<T>: a counted handle to a pooled action. Whoever holds an action holds a handle: the
// creator while it fills the action in, the call in progress (IActionHandler::HandleAction takes a
// handle by value), the animation state that carries the action out and the blackboard's active
// list. The action goes back to its ActionFactory pool exactly when its last handle lets go, so a
// returned action is unreachable and no action is returned twice.
//
//   ActionHandle<ActionAttack> attack = ActionFactory::Create<ActionAttack>();
//   attack->Target = enemy;
//   anim->HandleAction(attack);         // converts to ActionRef (ActionHandle<ActionBase>)
//   ActionHandle<ActionGoTo> goTo = someRef.As<ActionGoTo>();   // empty when it is not a go-to
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace game {

class ActionBase;
class ActionFactory;

namespace detail {
void RetainAction(ActionBase* action) noexcept;
void ReleaseAction(ActionBase* action) noexcept;
int ActionRefCount(const ActionBase* action) noexcept;
}  // namespace detail

template <class T>
class ActionHandle {
public:
    ActionHandle() noexcept = default;
    ActionHandle(std::nullptr_t) noexcept {}
    ActionHandle(const ActionHandle& other) noexcept : m_Action(other.m_Action) { Retain(); }
    ActionHandle(ActionHandle&& other) noexcept : m_Action(std::exchange(other.m_Action, nullptr)) {}
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) ActionHandle(const ActionHandle<U>& other)
    noexcept : m_Action(other.m_Action) { Retain(); }
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) ActionHandle(ActionHandle<U>&& other)
    noexcept : m_Action(std::exchange(other.m_Action, nullptr)) {}
    ~ActionHandle() { Reset(); }

    ActionHandle& operator=(const ActionHandle& other) noexcept {
        ActionHandle(other).Swap(*this);
        return *this;
    }
    ActionHandle& operator=(ActionHandle&& other) noexcept {
        ActionHandle(std::move(other)).Swap(*this);
        return *this;
    }
    ActionHandle& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }

    // Lets go of the action (it goes back to its pool if this was the last handle).
    void Reset() noexcept {
        if (T* old = std::exchange(m_Action, nullptr))
            detail::ReleaseAction(old);
    }
    void Swap(ActionHandle& other) noexcept { std::swap(m_Action, other.m_Action); }

    T* Get() const noexcept {
        assert(!m_Action || detail::ActionRefCount(m_Action) > 0);
        return m_Action;
    }
    T* operator->() const noexcept {
        assert(m_Action);
        return Get();
    }
    T& operator*() const noexcept {
        assert(m_Action);
        return *Get();
    }
    explicit operator bool() const noexcept { return m_Action != nullptr; }
    bool IsEmpty() const noexcept { return m_Action == nullptr; }

    // Is the action a U (by its type value)? False for an empty handle.
    template <class U>
    bool Is() const noexcept {
        return CastTo<U>(m_Action) != nullptr;
    }
    // A handle to the same action as a U, or an empty handle when it is not one.
    template <class U>
    ActionHandle<U> As() const& noexcept {
        ActionHandle<U> result;
        result.m_Action = CastTo<U>(m_Action);
        result.Retain();
        return result;
    }
    template <class U>
    ActionHandle<U> As() && noexcept {
        ActionHandle<U> result;
        if (U* cast = CastTo<U>(m_Action)) {
            result.m_Action = cast;
            m_Action = nullptr;
        }
        return result;
    }

    template <class U>
    bool operator==(const ActionHandle<U>& other) const noexcept {
        return AsBase(m_Action) == ActionHandle<U>::AsBase(other.m_Action);
    }
    bool operator==(std::nullptr_t) const noexcept { return m_Action == nullptr; }
    bool operator==(const ActionBase* other) const noexcept { return AsBase(m_Action) == other; }

private:
    template <class U>
    friend class ActionHandle;
    friend class ActionFactory;

    void Retain() const noexcept {
        if (m_Action)
            detail::RetainAction(m_Action);
    }
    static const ActionBase* AsBase(const T* action) noexcept { return action; }
    template <class U>
    static U* CastTo(T* action) noexcept {
        if (!action)
            return nullptr;
        if constexpr (std::is_base_of_v<U, T>) {
            return action;
        } else {
            return action->Type == U::kType ? static_cast<U*>(action) : nullptr;
        }
    }

    T* m_Action = nullptr;
};

using ActionRef = ActionHandle<ActionBase>;

}  // namespace game
