/*
 * Shows a tip as soon as commits begin to fail and again every kRepeatSeconds while they go on
 * failing.
 */
#include "game_windows/SaveNotice.h"

#include "core/LocalSave.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "window_framework/KestovMsgTipWindow.h"

void SaveNotice::Update(const eng::PrefStore& store, double now) {
    const bool failing = store.commitsFailing();
    if (failing && (!failing_ || now - lastShown_ >= kRepeatSeconds)) {
        KestovMsgTipWindow::ShowTip(kText, ObjArray{});
        lastShown_ = now;
        ++shown_;
    }
    // Kept every frame, so a failure after a recovery is announced at once.
    failing_ = failing;
}

void SaveNotice::Update() {
    Update(LocalSave::Store(), eng::Engine::Get().time().realtimeSinceStartup());
}
