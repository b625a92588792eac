// dojoPanelCtrl: the training ("dojo") panel: continue training or start it anew, both in "dojo".
#pragma once

#include "engine/core/Component.h"

namespace game {

class dojoPanelCtrl : public ry::Component {
public:
    void OnContinueBtnDown();
    void OnStartBtnDown();

    void OnCreate() override;
    const char* TypeName() const override { return "dojoPanelCtrl"; }
};

}  // namespace game
