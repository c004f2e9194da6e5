#include "launch/Launch.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <locale>

#include "ads_analytics/AdManager.h"
#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "data/LanguageMgr.h"
#include "data/ObjectPool.h"
#include "data/RefDataMgr.h"
#include "data/SettingsMgr.h"
#include "data/SoundMgr.h"
#include "economy/AchievementMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/LevelMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/SpinMgr.h"
#include "economy/StatsMgr.h"
#include "economy/TipMgr.h"
#include "engine/platform/Screen.h"
#include "game_windows/GuideWindow.h"
#include "game_windows/LoadingWindow.h"
#include "game_windows/MainWindow.h"
#include "game_windows/OfflineWindow.h"
#include "game_windows/RateMgr.h"
#include "game_windows/RecordWindows.h"
#include "game_windows/SaveNotice.h"
#include "game_windows/StateWindows.h"
#include "game_windows/TopDataWindow.h"
#include "game_windows/UnlockWindow.h"
#include "game_windows/UpgradeWindow.h"
#include "launch/GameComponents.h"
#include "presentation/CameraMgr.h"
#include "presentation/FxMgr.h"
#include "window_framework/WindowMgr.h"
#include "world/BattleMgr.h"
#include "world/GuideMgr.h"
#include "world/WorldMgr.h"
#include "world/WorldView.h"

namespace {
// Taken while the program's statics are made, just before main: "since start".
const auto kProcessStart = std::chrono::steady_clock::now();
}  // namespace

void Launch::Awake() {
    eng::Log::Info(" Launch Awake Begin......");
    eng::Log::Info(" KestovFrameWork Version:0.3.1");
    // Numbers are written and read the same way whatever the device language.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    eng::Screen::sleepTimeout = eng::Screen::kNeverSleep;
    eng::QualitySettings::vSyncCount = 1;
    node()->GetOrAddComponent<CoDelegator>();
    node()->GetOrAddComponent<SoundMgr>();
    eng::Engine::Get().scenes().DontDestroyOnLoad(node());
}

void Launch::InitClient() {
    // Each state's windows open as the state is entered, the loading screen first.
    GameStateMgr::Instance().openStateWindows = &OpenStateWindows;
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    RefDataMgr::Instance().InitBasic();
    InitLogic();
}

void Launch::InitLogic() {
    // The ad bundle is up before the managers: a purchase may ask for an interstitial.
    AdManager::Instance().Init();
    LanguageMgr::Instance().Init();
    ObjectPool::Instance().Init();
    BattleMgr::Instance().Init();
    CameraMgr::Instance().Init();
    GuideMgr::Instance().Init();
    // The tutorial's pointer is the guide window.
    GuideMgr::Instance().world.openWindow = [] { WindowMgr::Instance().OpenWindow<GuideWindow>(); };
    GuideMgr::Instance().world.closeWindow = [] {
        WindowMgr::Instance().CloseWindow<GuideWindow>();
    };
    RateMgr::Instance().Init();
    FxMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    BoostMgr::Instance().Init();
    // The prize wheel's segments, from the table loaded above.
    SpinMgr::Instance().Init();
    TipMgr::Instance().Init();
    WorldMgr::Instance().Init();
    // Locked scenes are offered through the unlock window.
    WorldMgr::Instance().SetUnlockPrompt(&UnlockWindowPrompt());
    // The world scene object is shown through its view.
    WorldMgr::Instance().SetWorldViewFactory(&WorldView::Make);
    // Builds the world.
    LevelMgr::Instance().Init();
    OfflineMgr::Instance().Init();
    // The offer on return is the offline window's.
    OfflineMgr::Instance().SetWindowOpener(&OfflineWindow::Offer);
    SettingsMgr::Instance().Init();
    // The records watch the world built above; goals met before are granted now.
    StatsMgr::Instance().Init();
    AchievementNotice::Instance().Init();
    AchievementMgr::Instance().Init();
    GameStateMgr::Instance().SwitchState(GameState::Main);
    // Start-up's one figure, read by the boot benchmark.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart)
            .count();
    char line[64];
    std::snprintf(line, sizeof line, "Reached the main state after %.1f ms", ms);
    eng::Log::Info(line);
}

void OpenMainWindows() {
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    WindowMgr::Instance().OpenWindow<TopDataWindow>();
    WindowMgr::Instance().OpenWindow<MainWindow>();
}

void OpenStateWindows(GameState state) {
    WindowMgr& windows = WindowMgr::Instance();
    switch (state) {
        case GameState::Loading:
            windows.OpenWindow<LoadingWindow>();
            break;
        case GameState::Main:
            OpenMainWindows();
            break;
        case GameState::Battle:
            windows.OpenWindow<BattleWindow>();
            BattleMgr::Instance().StartBattle();
            break;
        case GameState::GameOver:
            windows.OpenWindow<GameOverWindow>();
            break;
        default:
            break;
    }
}

void Launch::Update() {
    BoostMgr::Instance().Update();
    WorldMgr::Instance().m_Update();
    TipMgr::Instance().Update();
    CameraMgr::Instance().m_LateUpdate();
    SaveNotice::Instance().Update();
    StatsMgr::Instance().Update();
}

void Launch::OnApplicationFocus(bool focus) {
    OfflineMgr::Instance().OnPause(!focus);
    if (!focus) SaveData();
}

void Launch::OnApplicationQuit() {
    OfflineMgr::Instance().OnPause(true);
    SaveData();
}

void Launch::SaveData() {
    Send::SendMsg(SendType::SaveGame);
}

void RegisterGameScenes(eng::Engine& engine) {
    RegisterGameComponents();
    engine.scenes().RegisterScene(
        "Main", [](eng::Scene& scene) { scene.CreateRoot("Launch")->AddComponent<Launch>(); });
}
