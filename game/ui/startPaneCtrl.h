// startPaneCtrl: the start panel of the front end: Continue and three difficulty buttons. The
// difficulties all open the first chapter's story ("Comics01"); Continue has no saved story to go
// to yet and says so in the log.
#pragma once

#include "engine/core/Component.h"

namespace game {

class startPaneCtrl : public ry::Component {
public:
    void OnContinueBtnDown();
    void OnEasyBtnDown();
    void OnMidBtnDown();
    void OnHardBtnDown();

    void OnCreate() override;
    const char* TypeName() const override { return "startPaneCtrl"; }
};

}  // namespace game
