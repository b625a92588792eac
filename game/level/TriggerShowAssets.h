// TriggerShowAssets: a trigger volume carrying a list of objects to reveal. It is designer data:
// nothing happens when the hero walks in.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {
class GameObject;
}

namespace game {

class TriggerShowAssets : public ry::Component {
public:
    std::vector<ry::Ref<ry::GameObject>> ObjectsList;

    template <class F>
    void Fields(F& f) {
        f("ObjectsList", ObjectsList);
    }

    const char* TypeName() const override { return "TriggerShowAssets"; }

private:
    bool IsInList(const ry::GameObject* obj) const {
        for (const ry::Ref<ry::GameObject>& o : ObjectsList)
            if (o.Get() == obj)
                return obj != nullptr;
        return false;
    }
};

}  // namespace game
