// ActionBase: a concrete job for the animation system (move, attack, get injured, die, roll...).
// A brain, a state or an arrow takes one from ActionFactory, fills it in and hands it to the
// character's animation component; the animation state that carries it out marks it succeeded or
// failed. Actions live in the factory's pools and are reached only through counted handles
// (ActionHandle), so an action is never used after it went back to its pool.
//
// Status: E_ACTIVE from Create until a state marks it E_SUCCESS or E_FAILED; E_UNUSED in the pool.
#pragma once

#include <cstdint>
#include <string>

#include "engine/content/Enum.h"
#include "game/agent/ActionFactory.h"
#include "game/agent/ActionHandle.h"
#include "game/agent/PoolList.h"

namespace game {

class ActionBase {
public:
    enum class E_State : int32_t {
        E_ACTIVE = 0,
        E_SUCCESS = 1,
        E_FAILED = 2,
        E_UNUSED = 3,
    };

    virtual ~ActionBase() = default;
    ActionBase(const ActionBase&) = delete;
    ActionBase& operator=(const ActionBase&) = delete;

    const ActionFactory::E_Type Type;  // fixed by the subclass
    E_State Status = E_State::E_UNUSED;

    bool IsActive() const { return Status == E_State::E_ACTIVE; }
    bool IsSuccess() const { return Status == E_State::E_SUCCESS; }
    bool IsFailed() const { return Status == E_State::E_FAILED; }
    bool IsUnused() const { return Status == E_State::E_UNUSED; }
    void SetActive() { Status = E_State::E_ACTIVE; }
    void SetSuccess() { Status = E_State::E_SUCCESS; }
    void SetFailed() { Status = E_State::E_FAILED; }
    void SetUnused() { Status = E_State::E_UNUSED; }

    // Text form: the class name ("ActionGoTo"); ActionAttack says more.
    virtual std::string ToString() const;
    // Clears the per-use fields; ActionFactory::Create calls it on every hand-out.
    virtual void Reset() {}

    int HandleCount() const { return m_RefCount; }  // live handles (diagnostics and tests)

protected:
    explicit ActionBase(ActionFactory::E_Type type) : Type(type) {}

private:
    friend class ActionFactory;
    friend class PoolList<ActionBase>;
    friend void detail::RetainAction(ActionBase* action) noexcept;
    friend void detail::ReleaseAction(ActionBase* action) noexcept;
    friend int detail::ActionRefCount(const ActionBase* action) noexcept;

    int32_t m_RefCount = 0;
    bool m_InPool = false;
    ActionBase* m_PoolPrev = nullptr;  // in the in-use list or in the unused queue of Type
    ActionBase* m_PoolNext = nullptr;
};

}  // namespace game

RY_ENUM_NAMES(game::ActionBase::E_State, {game::ActionBase::E_State::E_ACTIVE, "E_ACTIVE"},
              {game::ActionBase::E_State::E_SUCCESS, "E_SUCCESS"}, {game::ActionBase::E_State::E_FAILED, "E_FAILED"},
              {game::ActionBase::E_State::E_UNUSED, "E_UNUSED"});
