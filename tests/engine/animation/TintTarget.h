// TintTarget: a test stand-in for a renderer: keeps the colours an animation sets, by property.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MaterialColorTarget.h"

namespace animtest {

class TintTarget : public ry::Component, public ry::MaterialColorTarget {
public:
    void SetAnimatedColor(std::string_view property, const ry::Color& value) override {
        ++sets;
        for (auto& entry : colors)
            if (entry.first == property) {
                entry.second = value;
                return;
            }
        colors.emplace_back(std::string(property), value);
    }
    bool GetAnimatedColor(std::string_view property, ry::Color& value) const override {
        ++gets;
        for (const auto& entry : colors)
            if (entry.first == property) {
                value = entry.second;
                return true;
            }
        value = ry::Color::White();
        return true;  // a material starts white
    }
    ry::Color Get(std::string_view property) const {
        ry::Color c;
        GetAnimatedColor(property, c);
        return c;
    }

    std::vector<std::pair<std::string, ry::Color>> colors;
    int sets = 0;
    mutable int gets = 0;  // times the colour was read back
};

}  // namespace animtest
