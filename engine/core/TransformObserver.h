// TransformObserver: told when the world pose of a watched Transform may have changed (it moved,
// turned or was scaled, itself or through an ancestor, or was re-parented). A transform has at most
// one observer and hands it back the tag it was given, so the observer finds its own record without
// a search. The call comes from inside the change: an observer only takes note of it.
#pragma once

#include <cstdint>

namespace ry {

class TransformObserver {
public:
    virtual void WorldPoseChanged(int32_t tag) = 0;

protected:
    ~TransformObserver() = default;
};

}  // namespace ry
