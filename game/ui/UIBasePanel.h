// UIBasePanel: the base of the in-level panels the panel manager shows and hides. A panel is a
// template ("Prefabs/UIPanelPrefabs/...") instantiated on first use; when it is created it sets
// its identifier, show mode and root, and binds its own buttons by child name (OnInit).
//
// Beside the design's three operations, a panel says whether the game is frozen while it shows
// (PausesGame): every panel but the HUD's main panel is a menu over a frozen level; and what
// Escape (the gamepad's Start) does while it is on top (OnBack).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/UIPanelID.h"
#include "game/ui/UIShowMode.h"

namespace game {

class UIBasePanel : public ry::Component {
public:
    UIPanelID id = UIPanelID::ID_None;  // set by each panel; the manager keys panels by what it was asked for
    UIShowMode showMode = UIShowMode::M_Nothing;

    bool IsAlwaysAbove() const { return m_IsAlwaysAbove; }
    void SetIsAlwaysAbove(bool above) { m_IsAlwaysAbove = above; }

    // The creation step: runs OnInit.
    void OnCreate() override;
    virtual void OnInit() {}
    virtual void Show();  // switches the panel's object on
    virtual void Hide();  // switches it off
    virtual bool PausesGame() const { return true; }
    // Escape or the gamepad's Start while this panel is on top: what its back or pause button does.
    virtual void OnBack() {}

protected:
    // The object of the button on the child `name` anywhere below the panel, with `handler` added
    // to its clicks; empty when there is none (the caller stops binding there, as the design does).
    template <class P>
    ry::Ref<ry::GameObject> BindButton(const char* name, void (P::*handler)()) {
        P* self = static_cast<P*>(this);
        return BindButtonTo(name, [self, handler] { (self->*handler)(); });
    }

private:
    ry::Ref<ry::GameObject> BindButtonTo(const char* name, std::function<void()> handler);

    bool m_IsAlwaysAbove = false;
};

}  // namespace game
