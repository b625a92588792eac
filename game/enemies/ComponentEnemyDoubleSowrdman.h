// ComponentEnemyDoubleSowrdman: the two-sword fighter's brain. It chases like the swordsman and,
// when it strikes, draws one of ten: two in ten an X cut, three in ten an O cut, five in ten the
// whirl (a spinning charge that hurts the hero while it is within reach). After a strike it goes
// back to watching at once. Whether it may block is left to the template.
#pragma once

#include "game/enemies/EnemyBrain.h"

namespace game {

class ComponentEnemyDoubleSowrdman : public EnemyBrain {
public:
    ComponentEnemyDoubleSowrdman() : EnemyBrain(MakeTraits()) {
        EyeRange = 6.0f;
        FieldOfView = 120.0f;
        injuryTime = 0.3f;
    }

    // Strikes issued so far by kind: X cut, O cut, whirl.
    int XStrikes() const { return m_XStrikes; }
    int OStrikes() const { return m_OStrikes; }
    int Whirls() const { return m_Whirls; }

    const char* TypeName() const override { return "ComponentEnemyDoubleSowrdman"; }

protected:
    void IssueStrike(game::Agent& hero) override;

private:
    static Traits MakeTraits() {
        Traits t;
        t.canBlock = Traits::Block::AsDesigned;
        t.afterStrike = E_CurrentStatus::E_Idle;
        return t;
    }

    int m_XStrikes = 0;
    int m_OStrikes = 0;
    int m_Whirls = 0;
};

}  // namespace game
