// TweenRecord: one tween or sequence in the tween system's pool (tween system internal; game code
// holds Tween and Sequence handles).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenProperty.h"

namespace ry {

class Graphic;
class RectTransform;

struct TweenRecord {
    struct Item {
        float at = 0.0f;     // start within the sequence, seconds
        int32_t tween = -1;  // a child record, or -1 for a callback
        std::function<void()> callback;
        bool fired = false;
    };

    uint32_t generation = 1;
    bool used = false;
    int32_t parent = -1;   // the sequence that owns this tween, or -1 when it runs on its own
    bool started = false;  // start values taken (a sequence: its first update ran)
    bool completed = false;
    bool killed = false;
    bool updating = false;   // inside its own update (callbacks may call back in)
    bool jumpToEnd = false;  // completion asked for while updating
    bool unscaled = false;
    bool relative = false;
    TweenProperty property = TweenProperty::Value;
    uint8_t mask = 0x7;  // components written (x 1, y 2, z 4, w 8)
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: for ever
    float duration = 0.0f;
    float delay = 0.0f;
    float time = 0.0f;  // since the tween was first updated, delay included
    int64_t createdFrame = 0;
    Vector4 from{0.0f};
    Vector4 to{0.0f};

    // Target (values) and link (lifetime): the tween dies with either.
    bool hasTarget = false;
    Ref<Object> target;
    Ref<GameObject> targetObject;
    Transform* transform = nullptr;  // valid while `target` lives
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    bool hasLink = false;
    Ref<Object> link;
    Ref<GameObject> linkObject;

    std::function<void(float)> setter;  // Value tweens
    std::function<void()> onComplete;

    // Sequences.
    std::vector<Item> items;
    float cursor = 0.0f;        // where the next Append goes
    float lastAppendAt = 0.0f;  // where a Join goes
    float sequenceDuration = 0.0f;
};

}  // namespace ry
