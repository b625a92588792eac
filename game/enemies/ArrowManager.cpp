/*
 * Turns loosing events into flying arrows and keeps the idle ones for the next launch. The
 * ArrowLoosed handler calls SpawnArrow, which pops an arrow off m_Quiver or has MakeArrow build
 * one, and TakeBack pushes it in again. The object's active flag tells the two states apart: off
 * means waiting, on means in flight.
 */
#include "game/enemies/ArrowManager.h"

#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/agent/Agent.h"
#include "game/combat/CombatEvents.h"
#include "game/enemies/Arrow.h"

namespace game {

void ArrowManager::OnCreate() {
    MonoSingleton<ArrowManager>::OnCreate();
    arrowTemplate = ry::Resources::Load(kArrowTemplatePath);
    if (arrowTemplate) {
        m_Quiver.reserve(kQuiverSize);
        for (int i = 0; i < kQuiverSize; ++i)
            if (Arrow* arrow = MakeArrow())
                m_Quiver.push_back(ry::Ref<Arrow>(arrow));
    }
    // The bowmen's strikes loose arrows; the manager in force makes them.
    CombatEvents::ArrowLoosed.Connect(this, [this](const ArrowLoosedEvent& e) {
        // With several managers connected, only the one in force answers, so one event looses one
        // arrow.
        if (Instance() == this && e.Shooter)
            SpawnArrow(*e.Shooter, e.From, e.Direction, e.Speed, e.Damage);
    });
}

Arrow* ArrowManager::MakeArrow() {
    if (!arrowTemplate)
        return nullptr;
    ry::GameObject* copy = ry::Instantiate(arrowTemplate, GetTransform().Position(), GetTransform().Rotation());
    Arrow* arrow = copy ? copy->GetComponent<Arrow>() : nullptr;
    // A failed copy drops the template, so the turns left in OnCreate's loop return at the first
    // test and the error is logged once.
    if (!arrow) {
        if (!m_ReportedNoArrow)
            ry::Log::Error(GetGameObject().Name() + ": the arrow template '" + std::string(kArrowTemplatePath) +
                           "' has no Arrow component; its copies do not fly");
        m_ReportedNoArrow = true;
        if (copy)
            ry::Destroy(copy);
        arrowTemplate = nullptr;  // every copy would be as broken
        return nullptr;
    }
    copy->SetActive(false);
    ++m_Made;
    return arrow;
}

ry::GameObject* ArrowManager::SpawnArrow(Agent& owner, const ry::Vector3& pos, const ry::Vector3& dir, float speed,
                                         float damage) {
    // Waiting arrows can still be shot without a template, so both must be missing to give up.
    if (!arrowTemplate && m_Quiver.empty()) {
        if (!m_ReportedNoTemplate && !m_ReportedNoArrow)
            ry::Log::Error(GetGameObject().Name() + ": ArrowManager has no arrow template '" +
                           std::string(kArrowTemplatePath) + "'; " + owner.GetGameObject().Name() +
                           " shoots no arrows");
        m_ReportedNoTemplate = true;
        return nullptr;
    }
    Arrow* arrow = nullptr;
    // A stored reference may have lost its arrow; such entries are thrown away until a live one
    // turns up.
    while (!arrow && !m_Quiver.empty()) {
        arrow = m_Quiver.back().Get();
        m_Quiver.pop_back();
    }
    if (!arrow) {
        if (arrowTemplate && m_Made > 0 && !m_ReportedQuiverEmpty) {
            m_ReportedQuiverEmpty = true;
            ry::Log::Info(GetGameObject().Name() + ": more than " + std::to_string(m_Made) +
                          " arrows in the air at once; ArrowManager builds more");
        }
        arrow = MakeArrow();
        if (!arrow)
            return nullptr;
        // With 12 made and a 13th just built, this makes room for 13, so TakeBack's push_back need
        // not reallocate.
        m_Quiver.reserve(static_cast<size_t>(m_Made));  // room for every arrow to come back
    }
    arrow->Quiver = ry::Ref<ArrowManager>(this);
    // Init comes before the switch-on, so the arrow never becomes active with its last flight's
    // data.
    arrow->Init(owner, pos, dir, speed, damage);
    arrow->GetGameObject().SetActive(true);
    ++m_Launched;
    return &arrow->GetGameObject();
}

void ArrowManager::TakeBack(Arrow& arrow) {
    ry::GameObject& o = arrow.GetGameObject();
    // Without this test a second call would store the arrow twice, and two launches would share
    // it.
    if (!o.ActiveSelf())
        return;  // already back
    o.SetActive(false);
    m_Quiver.push_back(ry::Ref<Arrow>(&arrow));
}

}  // namespace game
