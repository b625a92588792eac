// PrefsFrameHook: the preferences store's part in the runtime's frame (internal to engine/prefs).
//
// Created on demand by the store (Runtime::GetSubsystem) once a runtime exists. It commits the
// frame's changes at the end of every frame, after the other subsystems' end-of-frame work; makes
// them durable when the application is paused (the system may kill a paused game); shows the store's
// "Progress is not being saved" notice on screen (StatusNotice) while it has one; and commits what
// the objects wrote while the runtime shut down (their OnDisable / OnDestroy) when it is destroyed.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/SubsystemOrder.h"

namespace ry {

class PrefsFrameHook : public Subsystem {
public:
    PrefsFrameHook();
    ~PrefsFrameHook() override;
    PrefsFrameHook(const PrefsFrameHook&) = delete;
    PrefsFrameHook& operator=(const PrefsFrameHook&) = delete;

    void OnEndOfFrame() override;
    void OnPause(bool paused) override;
    // Last: everything else written during the frame's end is in the same commit.
    int Order() const override { return SubsystemOrder::Prefs; }

private:
    uint32_t m_noticeVersion = 0;  // the store's notice last shown
};

}  // namespace ry
