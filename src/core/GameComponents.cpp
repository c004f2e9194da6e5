#include "core/GameComponents.h"

#include "ads_analytics/AdvertisementWindow.h"
#include "data/LangProxy.h"
#include "engine/assets/EngineComponents.h"
#include "game_windows/OfflineWindow.h"
#include "game_windows/UnlockWindow.h"
#include "presentation/PresentationComponents.h"
#include "window_framework/WindowComponents.h"
#include "world/WorldComponents.h"

void RegisterGameComponents() {
    eng::RegisterEngineComponents();
    RegisterWindowComponents();
    // Text widgets in assets may carry a translation key.
    LangProxy::RegisterComponent();
    // The ad overlay and the tutorial's windows load from their assets.
    RegisterAdComponents();
    RegisterGameWindowComponents();
    RegisterOfflineWindow();
    // Camera anchors and character parts of the world asset.
    RegisterWorldComponents();
    // What makes the characters walk, blink, sweat and dress.
    RegisterPresentationComponents();
}
