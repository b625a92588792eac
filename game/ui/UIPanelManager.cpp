/*
 * Keeps two dictionaries by UIPanelID: the panels made so far and those on show. ShowUIPanel
 * reuses a made panel or builds one from its template, hides others as its show mode asks, places
 * it under one of two roots and enters it in both dictionaries. HideUIPanel takes it out of the
 * second alone, so the object stays for the next show. Both then call ApplyPause, which works out
 * the time scale and the touch controls from what is on show.
 */
#include "game/ui/UIPanelManager.h"

#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/player/HeroButtons.h"
#include "game/ui/UITemplatePath.h"
#include "game/ui/UIUtils.h"

namespace game {

void UIPanelManager::OnCreate() {
    MonoSingleton<UIPanelManager>::OnCreate();
    transUIRoot = ry::Ref<ry::Transform>(&GetTransform());
    Init();
}

// Both roots must exist before the last line, because ShowUIPanel puts the main panel under one of
// them.
void UIPanelManager::Init() {
    allUIPanelDict.clear();
    showedUIPanelDict.clear();
    if (!transUIRootForKeepAbove)
        transUIRootForKeepAbove = ry::Ref<ry::Transform>(MakeRoot("UIRootForKeepAbove"));
    if (!transUIRootForNormal)
        transUIRootForNormal = ry::Ref<ry::Transform>(MakeRoot("UIRootForNormal"));
    ShowUIPanel(UIPanelID::ID_MainPanel);
}

ry::Transform* UIPanelManager::MakeRoot(const char* name) {
    if (ry::Transform* existing = GetTransform().Find(name))
        return existing;
    ry::RectTransform* root = ry::RectTransform::CreateObject(name, &GetTransform());
    root->StretchToParent();
    return root;
}

// Returns null when the id has no path, the template does not load or it carries no UIBasePanel;
// in the last case the new object is destroyed so that it does not linger under the root.
UIBasePanel* UIPanelManager::MakePanel(UIPanelID id) {
    const char* path = UITemplatePath::PathOf(id);
    if (!path)
        return nullptr;
    const ry::Prefab* prefab = ry::Resources::Load(path);
    if (!prefab) {
        ry::Log::Error(std::string("资源") + path + "不存在");
        return nullptr;
    }
    ry::GameObject* object = ry::Instantiate(prefab, transUIRootForNormal.Get());
    UIBasePanel* panel = object ? object->GetComponent<UIBasePanel>() : nullptr;
    if (!panel && object) {
        ry::Log::Error(std::string("UI: the template '") + path + "' has no panel component");
        ry::Destroy(object);
    }
    return panel;
}

void UIPanelManager::ShowUIPanel(UIPanelID id) {
    if (showedUIPanelDict.count(id))
        return;
    // A remembered panel whose object is gone comes back as null here and is built anew.
    UIBasePanel* panel = PanelOf(id);
    if (!panel)
        panel = MakePanel(id);
    if (!panel)
        return;  // nothing usable: neither stored nor shown

    // This runs before the panel is entered as shown, so a panel with M_HideAll does not hide
    // itself.
    switch (panel->showMode) {
        case UIShowMode::M_HideAll:
            for (auto& [shownId, shown] : showedUIPanelDict)
                if (shown)
                    shown->Hide();
            showedUIPanelDict.clear();
            break;
        case UIShowMode::M_HideAllExceptAbove:
            for (auto it = showedUIPanelDict.begin(); it != showedUIPanelDict.end(); ++it) {
                UIBasePanel* shown = it->second.Get();
                if (shown && !shown->IsAlwaysAbove()) {
                    shown->Hide();
                    showedUIPanelDict.erase(it);
                    break;
                }
            }
            break;
        case UIShowMode::M_Nothing:
            break;
    }

    allUIPanelDict[id] = ry::Ref<UIBasePanel>(panel);
    showedUIPanelDict[id] = ry::Ref<UIBasePanel>(panel);
    UIUtils::addChildToParent(panel->IsAlwaysAbove() ? transUIRootForKeepAbove.Get() : transUIRootForNormal.Get(),
                              &panel->GetTransform());
    panel->Show();
    curDisplayUIPanel = ry::Ref<UIBasePanel>(panel);
    ApplyPause();
}

void UIPanelManager::HideUIPanel(UIPanelID id) {
    auto it = showedUIPanelDict.find(id);
    if (it == showedUIPanelDict.end()) {
        ry::Log::Error(std::string(ry::EnumName(id)) + "没有显示，无法隐藏");
        return;
    }
    // Copied first, because erase destroys the entry that holds the handle.
    ry::Ref<UIBasePanel> panel = it->second;
    showedUIPanelDict.erase(it);
    if (panel)
        panel->Hide();
    ApplyPause();
}

void UIPanelManager::SwitchPanel(UIPanelID from, UIPanelID to) {
    UIPanelManager* manager = Instance();
    if (!manager)
        return;
    // Hiding comes first, so between two pausing panels the time scale goes from 0 to 1 and back
    // to 0 within this call.
    manager->HideUIPanel(from);
    manager->ShowUIPanel(to);
}

bool UIPanelManager::IsShown(UIPanelID id) const {
    auto it = showedUIPanelDict.find(id);
    // An entry whose panel object is gone counts as not shown.
    return it != showedUIPanelDict.end() && it->second;
}

UIBasePanel* UIPanelManager::PanelOf(UIPanelID id) const {
    auto it = allUIPanelDict.find(id);
    return it != allUIPanelDict.end() ? it->second.Get() : nullptr;
}

// Answers without building anything. OnPause asks first because SwitchPanel hides the old panel
// before it tries the new one, which would leave the screen without either.
bool UIPanelManager::CanShow(UIPanelID id) const {
    if (PanelOf(id))
        return true;
    const char* path = UITemplatePath::PathOf(id);
    return path && ry::Resources::Exists(path);
}

void UIPanelManager::ApplyPause() {
    bool menuShown = false;
    for (const auto& [id, panel] : showedUIPanelDict)
        if (panel && panel->PausesGame())
            menuShown = true;
    // Acting on changes alone also protects m_ControlsWereOn: a second pass with a menu up would
    // read the controls as already off and store that.
    if (menuShown == m_GamePaused)
        return;
    m_GamePaused = menuShown;
    ry::Time::SetTimeScale(menuShown ? 0.0f : 1.0f);
    // The on-screen stick and buttons go while a menu is up: they would take the taps meant for
    // the menu's buttons beneath them.
    ry::TouchControls& controls = ry::Input::System().Controls();
    if (menuShown) {
        m_ControlsWereOn = controls.IsEnabled();
        controls.SetEnabled(false);
    } else {
        controls.SetEnabled(m_ControlsWereOn);
    }
}

void UIPanelManager::OnUpdate() {
    if (!ry::Input::GetKeyDown(HeroButtons::Pause))  // Escape, the gamepad's Start
        return;
    UIBasePanel* top = curDisplayUIPanel.Get();
    // curDisplayUIPanel still points to the last panel after it is hidden, hence the IsShown test.
    // With nothing on show, the key brings the main panel back.
    if (top && IsShown(top->id))
        top->OnBack();
    else if (showedUIPanelDict.empty())
        ShowUIPanel(UIPanelID::ID_MainPanel);
}

void UIPanelManager::OnPause(bool paused) {
    // Losing the focus pauses the level; coming back leaves the pause panel up until the player
    // chooses to go on.
    if (paused && IsShown(UIPanelID::ID_MainPanel) && !m_GamePaused && CanShow(UIPanelID::ID_StopPanel))
        SwitchPanel(UIPanelID::ID_MainPanel, UIPanelID::ID_StopPanel);
}

void UIPanelManager::OnDestroy() {
    // The time scale and the touch controls are not owned by this object, so a pause still in
    // force must be undone before it goes.
    if (m_GamePaused) {
        ry::Time::SetTimeScale(1.0f);  // the next scene starts running
        if (ry::Runtime::HasCurrent())
            ry::Input::System().Controls().SetEnabled(m_ControlsWereOn);
    }
    m_GamePaused = false;
    MonoSingleton<UIPanelManager>::OnDestroy();
}

}  // namespace game
