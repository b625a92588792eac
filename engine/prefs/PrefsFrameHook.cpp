#include "engine/prefs/PrefsFrameHook.h"

#include "engine/prefs/PrefsStore.h"

namespace ry {

PrefsFrameHook::PrefsFrameHook() {
    PrefsStore::Instance().AttachHook(this);
}

PrefsFrameHook::~PrefsFrameHook() {
    PrefsStore& store = PrefsStore::Instance();
    store.CommitPending();
    store.DetachHook(this);
}

void PrefsFrameHook::OnEndOfFrame() {
    PrefsStore::Instance().CommitPending();
}

void PrefsFrameHook::OnPause(bool paused) {
    if (paused)
        PrefsStore::Instance().Save();
    else
        PrefsStore::Instance().CommitPending();
}

}  // namespace ry
