/*
 * Opens the rating window on the ShowRate message unless the stored flag says it has been shown.
 */
#include "game_windows/RateMgr.h"

#include "ads_analytics/SDKBundle.h"
#include "core/LocalSave.h"
#include "game_windows/RateWindow.h"
#include "window_framework/WindowMgr.h"

void RateMgr::Init() {
    // Cleared first, so a second Init does not leave two subscriptions.
    msgs_.Clear();
    msgs_.Add<&RateMgr::OnShowRate>(SendType::ShowRate, this);
}

bool RateMgr::WasShown() const {
    return LocalSave::GetBool(RATE_SHOWN_KEY, false);
}

void RateMgr::OnShowRate(ObjArray&) {
    if (WasShown()) return;
    ShowRateWindow();
}

// Does not check WasShown itself: that is left to OnShowRate.
void RateMgr::ShowRateWindow() {
    WindowMgr& windows = WindowMgr::Instance();
    windows.OpenWindow<RateWindow>();
    // Asked once: stored as soon as the player has seen it, whatever the answer.
    if (windows.IsOpen(std::string(RateWindow::StaticTypeName())))
        LocalSave::SetBool(RATE_SHOWN_KEY, true);
}

void RateMgr::ShowRate() {
    SDKBundle::ShowRate();
}
