// SandboxOverlay: the full-screen card the sandbox providers show (an ad, a purchase dialog),
// built in code on its own top-most canvas. It covers the game and catches every press; it has a
// title, a body text and a row of buttons, survives scene loads and goes with Close().
// (Internal to engine/services.)
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ry {

class Button;
class GameObject;
class Text;

class SandboxOverlay : public Component {
public:
    static constexpr int kSortingOrder = 31000;  // above every game canvas and the scene fade

    // Opens a card; the returned overlay lives until Close() (or the runtime's end).
    static SandboxOverlay* Open(const std::string& name, const std::string& title, const std::string& body);

    void SetBody(const std::string& text);
    // Adds a button to the card's row (left to right).
    Button* AddButton(const std::string& label, std::function<void()> onClick);
    // Called every frame with the unscaled frame time.
    std::function<void(float)> onTick;
    void Close();

    Text* Body() const { return m_body.Get(); }
    const char* TypeName() const override { return "SandboxOverlay"; }
    void OnUpdate() override;

private:
    Ref<GameObject> m_root;
    Ref<GameObject> m_row;
    Ref<Text> m_body;
    int m_buttons = 0;
};

}  // namespace ry
