// LoadNextLevel: a trigger volume that chains the level to another scene. The hero (tag "Player")
// walking in records nextLevel in the level's GameController; with ToNextLevel it also sets "Menu"
// and has the controller load that scene 6 s later.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class LoadNextLevel : public ry::Component {
public:
    std::string nextLevel;     // scene to load
    bool ToNextLevel = false;  // does touching the trigger start the change

    template <class F>
    void Fields(F& f) {
        f("nextLevel", nextLevel);
        f("ToNextLevel", ToNextLevel);
    }

    void OnTriggerEnter(ry::Collider& other) override;
    const char* TypeName() const override { return "LoadNextLevel"; }
};

}  // namespace game
