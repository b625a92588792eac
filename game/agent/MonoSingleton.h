// MonoSingleton<T>: the base of components of which one instance is addressed globally (the hero,
// the HUD controller, the arrow manager, the game controller, the panel manager, the UI sound
// manager). Creating one makes it the Instance, silently replacing any earlier one; destroying the
// current instance clears Instance (it reads as null from then on, even before OnDestroy runs its
// course, because it is held as a ry::Ref).
//
//   class Player : public MonoSingleton<Player> {
//   public:
//       void OnCreate() override { MonoSingleton<Player>::OnCreate(); ... }  // extend, don't replace
//   };
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

template <class T>
class MonoSingleton : public ry::Component {
public:
    static T* Instance() { return s_Instance.Get(); }
    static void SetInstance(T* instance) { s_Instance = ry::Ref<T>(instance); }

    void OnCreate() override { SetInstance(static_cast<T*>(this)); }
    void OnDestroy() override {
        if (s_Instance.Get() == static_cast<T*>(this))
            s_Instance = ry::Ref<T>();
    }

private:
    static inline ry::Ref<T> s_Instance;
};

}  // namespace game
