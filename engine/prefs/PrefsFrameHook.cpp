#include "engine/prefs/PrefsFrameHook.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/StatusNotice.h"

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
    PrefsStore& store = PrefsStore::Instance();
    store.CommitPending();
    // The player is told on screen, not only in the log, while progress is not being saved.
    if (store.NoticeVersion() != m_noticeVersion) {
        m_noticeVersion = store.NoticeVersion();
        if (store.NotSavedReason().empty())
            StatusNotice::Hide(Runtime::Current());
        else
            StatusNotice::Show(Runtime::Current(), "Progress is not being saved: " + store.NotSavedReason());
    }
}

void PrefsFrameHook::OnPause(bool paused) {
    if (paused)
        PrefsStore::Instance().Save();
    else
        PrefsStore::Instance().CommitPending();
}

}  // namespace ry
