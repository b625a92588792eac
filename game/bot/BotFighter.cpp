#include "game/bot/BotFighter.h"

#include <cmath>

#include "engine/content/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/agent/Agent.h"
#include "game/agent/E_MotionType.h"
#include "game/agent/Registry.h"
#include "game/anim/AnimComponent.h"
#include "game/anim/AnimFSM.h"
#include "game/anim/AnimStateAttackWhirl.h"
#include "game/enemies/Arrow.h"
#include "game/enemies/ArrowManager.h"
#include "game/enemies/DamageObject.h"
#include "game/enemies/JehlyHit.h"

namespace game {

namespace {

constexpr float kWhirlFleeDistance = 5.5f;  // a spin this close: run
constexpr size_t kAnimOfRoom = 128;         // enemies whose animation component is kept at once
constexpr float kWhirlRollDistance = 3.5f;  // and this close: roll as well
constexpr float kArrowWatch = 8.0f;         // an arrow this far ahead of the hero along its flight...
constexpr float kArrowLane = 0.9f;          // ...and passing this close is coming at it
constexpr float kStrikeWatch = 0.8f;        // beyond the striker's reach: out of it already
constexpr int kStrikeFreshFrames = 4;       // a strike seen beginning within this many frames
constexpr int kTurnFrames = 5;              // turning before the roll (the roll goes where the hero faces)
constexpr int kRollFrames = 30;             // the roll itself
constexpr int kRollCooldown = 45;           // frames from one roll press to the next
constexpr float kHazardMargin = 0.6f;       // kept between the hero's path and a hazard's edge
constexpr float kRollLength = 4.0f;         // how far a roll carries the hero

ry::Vector3 Flat(const ry::Vector3& v) {
    return ry::Vector3(v.x, 0.0f, v.z);
}

ry::Vector3 Turned(const ry::Vector3& dir, float degrees) {
    const float r = degrees * ry::Math::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return ry::Vector3(dir.x * c + dir.z * s, 0.0f, -dir.x * s + dir.z * c);
}

}  // namespace

// ---- what there is to see ----

void BotFighter::Scan(ry::Runtime& rt) {
    m_Arrows.clear();
    m_Hazards.clear();
    m_Arrows.reserve(64);  // as many arrows as their registry has room for: the look never grows it
    for (Arrow* arrow : Registry<Arrow>::Items(rt))
        if (!arrow->GetGameObject().IsDestroyed())
            m_Arrows.push_back(ry::Ref<Arrow>(arrow));
    // An object that is both kinds of hazard is one hazard.
    for (const DamageObject* spikes : Registry<DamageObject>::Items(rt))
        AddHazard(spikes->GetGameObject());
    for (const JehlyHit* nettles : Registry<JehlyHit>::Items(rt)) {
        const DamageObject* spikes = nettles->GetComponent<DamageObject>();
        if (!spikes || !spikes->IsActiveAndEnabled())  // else listed with the spikes already
            AddHazard(nettles->GetGameObject());
    }
}

void BotFighter::AddHazard(const ry::GameObject& o) {
    if (o.IsDestroyed() || o.GetComponent<Arrow>())
        return;  // an arrow is dodged as an arrow
    if (const ry::BoxCollider* box = o.GetComponent<ry::BoxCollider>()) {
        const ry::Vector3 scale = o.GetTransform().LossyScale();
        const ry::Vector3 size = box->Size();
        Hazard h;
        h.center = Flat(box->WorldCenter());
        h.half = ry::Vector3(0.5f * std::fabs(size.x * scale.x) + kHazardMargin, 0.0f,
                             0.5f * std::fabs(size.z * scale.z) + kHazardMargin);
        m_Hazards.push_back(h);
    }
}

BotFighter::BotFighter() {
    m_AnimOf.reserve(kAnimOfRoom);
}

void BotFighter::Rearm() {
    m_Arrows.clear();
    m_Hazards.clear();
    m_Seen.clear();
    m_AnimOf.clear();
    m_RollCooldown = 0;
    m_TurnFrames = 0;
    m_DodgeFrames = 0;
    m_Arrows0 = ry::Ref<ArrowManager>();
}

bool BotFighter::InHazard(const ry::Vector3& p) const {
    for (const Hazard& h : m_Hazards)
        if (std::fabs(p.x - h.center.x) < h.half.x && std::fabs(p.z - h.center.z) < h.half.z)
            return true;
    return false;
}

ry::Vector3 BotFighter::AvoidHazards(const ry::Vector3& position, const ry::Vector3& dir) const {
    if (m_Hazards.empty() || ry::Math::SqrMagnitude(dir) < 1e-6f)
        return dir;
    const ry::Vector3 from = Flat(position);
    if (InHazard(from))
        return dir;  // already inside: any way out will do
    constexpr float kTurns[] = {0.0f, 35.0f, -35.0f, 70.0f, -70.0f, 105.0f, -105.0f};
    for (float t : kTurns) {
        const ry::Vector3 d = Turned(dir, t);
        if (!InHazard(from + d * 0.8f) && !InHazard(from + d * 1.6f))
            return d;
    }
    return dir;
}

BotFighter::Seen& BotFighter::SeenOf(const Agent& enemy, size_t hint) {
    // Both lists keep the order the enemies were first seen in, so the entry is almost always at
    // the enemy's own index; the search is for the rest. The pointer is compared first, the handle
    // then makes sure it is the same agent and not a new one at a freed one's address.
    if (hint < m_Seen.size() && m_Seen[hint].agent == &enemy && m_Seen[hint].enemy.Get() == &enemy)
        return m_Seen[hint];
    for (Seen& s : m_Seen)
        if (s.agent == &enemy && s.enemy.Get() == &enemy)
            return s;
    m_Seen.push_back(Seen{ry::Ref<Agent>(const_cast<Agent*>(&enemy)), &enemy, enemy.Status(), 0});
    return m_Seen.back();
}

const AnimComponent* BotFighter::AnimComponentOf(const Agent& enemy, size_t hint) {
    // A live component on the enemy's own object is the one: a new agent at a freed one's address
    // finds the old component gone.
    const auto owns = [&enemy](const AnimOf& a) {
        const AnimComponent* anim = a.anim.Get();
        return a.agent == &enemy && anim && &anim->GetGameObject() == &enemy.GetGameObject();
    };
    if (hint < m_AnimOf.size() && owns(m_AnimOf[hint]))
        return m_AnimOf[hint].anim.Get();
    for (const AnimOf& a : m_AnimOf)
        if (owns(a))
            return a.anim.Get();
    AnimComponent* anim = enemy.GetComponent<AnimComponent>();
    if (!anim)
        return nullptr;
    if (m_AnimOf.size() == m_AnimOf.capacity())
        m_AnimOf.clear();  // bounded: start again rather than grow
    m_AnimOf.push_back(AnimOf{&enemy, ry::Ref<AnimComponent>(anim)});
    return anim;
}

bool BotFighter::Whirling(const Agent& enemy, size_t hint) {
    const AnimComponent* anim = AnimComponentOf(enemy, hint);
    const AnimFSM* fsm = anim ? anim->FSM.get() : nullptr;
    return fsm && dynamic_cast<const AnimStateAttackWhirl*>(fsm->CurrentAnimState) != nullptr;
}

// ---- the tally ----

void BotFighter::Watch(const Agent& hero, const std::vector<ry::Ref<Agent>>& enemies) {
    const float health = hero.BlackBoard.Health;
    if (m_LowestHealth < 0.0f || health < m_LowestHealth)
        m_LowestHealth = health;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const Agent* e = enemies[i].Get();
        if (!e)
            continue;
        Seen& seen = SeenOf(*e, i);
        const E_CurrentStatus now = e->Status();
        if (now == E_CurrentStatus::E_Attack && seen.status != E_CurrentStatus::E_Attack) {
            const int type = static_cast<int>(e->EnemyType);
            if (type >= 0 && type < static_cast<int>(m_StrikesByType.size()))
                ++m_StrikesByType[static_cast<size_t>(type)];
            seen.strikeFrames = 1;
        } else if (now == E_CurrentStatus::E_Attack) {
            ++seen.strikeFrames;
        } else {
            seen.strikeFrames = 0;
        }
        seen.status = now;
    }
    // Forget the dead and the gone (keeping the order of the rest).
    size_t kept = 0;
    for (size_t i = 0; i < m_Seen.size(); ++i) {
        const Agent* e = m_Seen[i].enemy.Get();
        if (e && e->IsAlive())
            m_Seen[kept++] = m_Seen[i];
    }
    m_Seen.resize(kept);
    ArrowManager* arrows = ArrowManager::Instance();
    if (arrows != m_Arrows0.Get()) {
        m_Arrows0 = ry::Ref<ArrowManager>(arrows);
        m_ShotBase = arrows ? arrows->ArrowsLaunched() : 0;
        m_HitBase = arrows ? arrows->ArrowHits() : 0;
    }
    if (arrows) {
        m_ArrowsShot += arrows->ArrowsLaunched() - m_ShotBase;
        m_ArrowsHit += arrows->ArrowHits() - m_HitBase;
        m_ShotBase = arrows->ArrowsLaunched();
        m_HitBase = arrows->ArrowHits();
    }
}

std::vector<std::pair<std::string, int>> BotFighter::EnemyStrikes() const {
    std::vector<std::pair<std::string, int>> out;
    for (size_t i = 0; i < m_StrikesByType.size(); ++i)
        if (m_StrikesByType[i] > 0)
            out.emplace_back(std::string(ry::EnumName(static_cast<E_EnemyType>(i))), m_StrikesByType[i]);
    return out;
}

// ---- getting out of the way ----

BotFighter::Dodge BotFighter::Decide(const Agent& hero, bool heroStriking, const std::vector<ry::Ref<Agent>>& enemies) {
    if (m_RollCooldown > 0)
        --m_RollCooldown;
    const ry::Vector3 position = Flat(hero.Position());
    Dodge dodge;

    // A roll under way: turn, press, let it carry the hero. A press the hero could not take (still
    // finishing a strike) is pressed again every other frame until the roll starts.
    const bool rolling = hero.BlackBoard.MotionType == E_MotionType::Roll;
    if (m_DodgeFrames > 0) {
        --m_DodgeFrames;
        ++m_TurnFrames;
        dodge.active = true;
        dodge.heading = m_DodgeHeading;
        if (rolling)
            m_Rolled = true;
        dodge.roll = m_TurnFrames == kTurnFrames ||
                     (m_TurnFrames > kTurnFrames && !m_Rolled && (m_TurnFrames - kTurnFrames) % 2 == 0);
        if (dodge.roll)
            m_RollCooldown = kRollCooldown;
        return dodge;
    }
    auto startRoll = [&](const ry::Vector3& heading) {
        ry::Vector3 h = ry::Math::Normalized(Flat(heading));
        // Not into a hazard: try the roll's landing place, then turn aside.
        if (InHazard(position + h * kRollLength) || InHazard(position + h * (0.5f * kRollLength))) {
            constexpr float kTurns[] = {45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f};
            for (float t : kTurns) {
                const ry::Vector3 d = Turned(h, t);
                if (!InHazard(position + d * kRollLength) && !InHazard(position + d * (0.5f * kRollLength))) {
                    h = d;
                    break;
                }
            }
        }
        m_DodgeHeading = h;
        m_DodgeFrames = kTurnFrames + kRollFrames;
        m_TurnFrames = 0;
        m_Rolled = false;
        dodge.active = true;
        dodge.heading = h;
    };

    // A whirl: run from it, and roll when it is close.
    const Agent* whirler = nullptr;
    float whirlDistance = 0.0f;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const Agent* e = enemies[i].Get();
        if (!e || !e->IsAlive())
            continue;
        const float d = ry::Math::Magnitude(Flat(e->Position()) - position);
        if (d < kWhirlFleeDistance && Whirling(*e, i) && (!whirler || d < whirlDistance)) {
            whirler = e;
            whirlDistance = d;
        }
    }
    if (whirler) {
        const ry::Vector3 away = ry::Math::Normalized(position - Flat(whirler->Position()));
        if (whirlDistance < kWhirlRollDistance && m_RollCooldown == 0) {
            startRoll(away);
            return dodge;
        }
        dodge.active = true;
        dodge.run = true;
        dodge.heading = AvoidHazards(position, away);
        return dodge;
    }
    if (m_RollCooldown > 0)
        return dodge;

    // An arrow coming at the hero: roll out of its line, to the side it is already on.
    for (const ry::Ref<Arrow>& ref : m_Arrows) {
        const Arrow* arrow = ref.Get();
        if (!arrow)
            continue;
        const ry::Vector3 dir = ry::Math::Normalized(Flat(arrow->Direction));
        const ry::Vector3 toHero = position - Flat(arrow->GetTransform().Position());
        const float along = ry::Math::Dot(toHero, dir);
        if (along <= 0.0f || along > kArrowWatch)
            continue;
        const ry::Vector3 lateral = toHero - dir * along;
        if (ry::Math::Magnitude(lateral) >= kArrowLane)
            continue;
        ry::Vector3 side = ry::Math::Normalized(lateral);
        if (ry::Math::SqrMagnitude(side) < 0.5f)
            side = Turned(dir, 90.0f);
        startRoll(side);
        return dodge;
    }

    // An enemy beginning a strike at a hero that is not striking: roll back and aside.
    if (!heroStriking) {
        for (const Seen& s : m_Seen) {
            const Agent* e = s.enemy.Get();
            if (!e || s.strikeFrames == 0 || s.strikeFrames > kStrikeFreshFrames || e->EnemyType == E_EnemyType::Bowman)
                continue;
            const ry::Vector3 v = position - Flat(e->Position());
            if (ry::Math::Magnitude(v) > e->BlackBoard.WeaponRange + kStrikeWatch)
                continue;
            startRoll(Turned(ry::Math::Normalized(v), 50.0f));
            return dodge;
        }
    }
    return dodge;
}

}  // namespace game
