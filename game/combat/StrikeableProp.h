// StrikeableProp: a prop the hero's strikes can break (a crate, a jar). The melee state finds the
// props below the hero's game zone, decides by its reach and cone which ones the strike breaks,
// calls Break and marks them broken; the level's props say what breaking looks like.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class StrikeableProp : public ry::Component {
public:
    bool Breakable = false;  // set by the hero's strike once the prop is broken (it breaks and pays once)

    virtual void Break() = 0;
    virtual ry::Vector3 Position() const = 0;
};

}  // namespace game
