// Ease: the easing curves of tweens (Robert Penner's set, as tweeny provides them). Content names
// them by member name ("InBack", "InOutBounce", ...).
#pragma once

#include "engine/content/Enum.h"

namespace ry {

// Apart from Linear, the curves come in ten families of three: In eases at the start, Out at the
// end, InOut at both. The Back and Elastic families leave the 0 to 1 range on the way; InBack, for
// example, first dips below 0. Values count up from Linear at 0 to InOutBounce at 30, so a curve
// inserted in the middle renumbers those after it.
enum class Ease {
    Linear = 0,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

}  // namespace ry

// Pairs each enumerator with its own spelling as text. A curve added to the enum needs its pair
// here as well to have a name. The macro stands outside the namespace, hence the qualified names.
RY_ENUM_NAMES(ry::Ease, {ry::Ease::Linear, "Linear"}, {ry::Ease::InSine, "InSine"}, {ry::Ease::OutSine, "OutSine"},
              {ry::Ease::InOutSine, "InOutSine"}, {ry::Ease::InQuad, "InQuad"}, {ry::Ease::OutQuad, "OutQuad"},
              {ry::Ease::InOutQuad, "InOutQuad"}, {ry::Ease::InCubic, "InCubic"}, {ry::Ease::OutCubic, "OutCubic"},
              {ry::Ease::InOutCubic, "InOutCubic"}, {ry::Ease::InQuart, "InQuart"}, {ry::Ease::OutQuart, "OutQuart"},
              {ry::Ease::InOutQuart, "InOutQuart"}, {ry::Ease::InQuint, "InQuint"}, {ry::Ease::OutQuint, "OutQuint"},
              {ry::Ease::InOutQuint, "InOutQuint"}, {ry::Ease::InExpo, "InExpo"}, {ry::Ease::OutExpo, "OutExpo"},
              {ry::Ease::InOutExpo, "InOutExpo"}, {ry::Ease::InCirc, "InCirc"}, {ry::Ease::OutCirc, "OutCirc"},
              {ry::Ease::InOutCirc, "InOutCirc"}, {ry::Ease::InElastic, "InElastic"},
              {ry::Ease::OutElastic, "OutElastic"}, {ry::Ease::InOutElastic, "InOutElastic"},
              {ry::Ease::InBack, "InBack"}, {ry::Ease::OutBack, "OutBack"}, {ry::Ease::InOutBack, "InOutBack"},
              {ry::Ease::InBounce, "InBounce"}, {ry::Ease::OutBounce, "OutBounce"},
              {ry::Ease::InOutBounce, "InOutBounce"});
