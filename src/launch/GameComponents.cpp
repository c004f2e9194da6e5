#include "launch/GameComponents.h"

#include "ads_analytics/AdvertisementWindow.h"
#include "data/LangProxy.h"
#include "engine/platform/EngineComponents.h"
#include "game_windows/MainWindow.h"
#include "game_windows/OfflineWindow.h"
#include "game_windows/RecordWindows.h"
#include "game_windows/SaveTransferWindow.h"
#include "game_windows/SettingWindow.h"
#include "game_windows/SpinWindow.h"
#include "game_windows/TipGiftWindow.h"
#include "game_windows/UnlockWindow.h"
#include "launch/WindowComponents.h"
#include "launch/WorldComponents.h"
#include "presentation/PresentationComponents.h"

void RegisterGameComponents() {
    eng::RegisterEngineComponents();
    RegisterWindowComponents();
    // Text widgets in assets may carry a translation key.
    LangProxy::RegisterComponent();
    // The ad overlay and the tutorial's windows load from their assets.
    RegisterAdComponents();
    RegisterGameWindowComponents();
    RegisterOfflineWindow();
    RegisterSpinWindow();
    RegisterTipWindows();
    // Settings, rating, loading and the battle, game-over and pause screens.
    RegisterSmallWindows();
    // Export and import of the save, from the settings.
    RegisterSaveTransfer();
    RegisterRecordWindows();
    // The HUD, the world's touch area, and the effects with the press squash of every button.
    RegisterHudWindows();
    RegisterPresentationComponents();
    // Camera anchors and character parts of the world asset.
    RegisterWorldComponents();
    // What makes the characters walk, blink, sweat and dress.
    RegisterPresentationComponents();
}
