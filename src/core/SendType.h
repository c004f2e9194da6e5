#pragma once
// Message kinds of the game bus. Value 0 is not a kind.
// Above each kind: its senders: the array by index -> its listeners. "none" is
// the empty array; "not sent": nothing in the game sends it, though a listener
// may stay registered for it.

enum class SendType : int {
    // not sent -> TimeMgr
    TimeUpdate = 1,
    // LoadSceneMgr::LoadSceneAsyn, each load frame: [0] float progress < 1 -> LoadingWindow
    LoadingProgress = 2,
    // not sent; nobody listens
    SignChane = 3,
    // GradeMgr::SetCurGrade: [0] int new - old grade, [1] int new grade -> nobody
    GradeChange = 4,
    // GradeMgr::SetCurExp: [0] int exp change, [1] int exp after, [2] int max exp -> nobody
    ExpChange = 5,
    // CurrencyMgr::SetGold: [0] double asked - before, [1] double gold after;
    //   UnlockWindow::OnUnlockClick: none -> TopDataWindow, UpgradeWindow
    GoldChange = 6,
    // not sent; nobody listens
    ScoreChange = 7,
    // not sent; nobody listens
    RoleChange = 8,
    // not sent; nobody listens
    SignDayChange = 9,
    // not sent; nobody listens
    TryUnLockItem = 10,
    // not sent; nobody listens
    UnLockItemSuccess = 11,
    // not sent; nobody listens
    UseItemChange = 12,
    // not sent; nobody listens
    TaskComplete = 13,
    // not sent; nobody listens
    TaskValueChange = 14,
    // LanguageMgr::SetCurLang (and once at start-up): none -> LangProxy
    LangChange = 15,
    // OfflineWindow, FlyRewardWindow, GoldItemWindow, TipGiftWindow, SpinWindow:
    //   [0] CurrencyType, [1] glm::vec3 source world position, [2] int coins -> TopDataWindow
    ShowFlyEffect = 16,
    // WorldInfo::AddPersecondIncomeIncome: none -> TopDataWindow
    RefreshIncomeText = 17,
    // BoostMgr::UpdateFlyTime: none -> FlyRewardProxy
    ShowFlyReward = 18,
    // CurrencyMgr::SetDiamond: none -> nobody
    DiamondChange = 19,
    // not sent; nobody listens
    OpenAutoCollect = 20,
    // WorldMgr::UpdateBoost, FlyRewardWindow: [0] bool open -> WorldMgr, TimePanelProxy
    OpenBoost = 21,
    // WorldInfo, BaseSceneInfo::SetScene, TaskInfo: none -> WorldView, CameraMgr
    SelectSceneChange = 22,
    // not sent -> ExerciseSceneView
    RefreshGround = 23,
    // not sent -> ExerciseSceneView
    RefreshWall = 24,
    // TaskInfo::SwitchState: [0] TaskInfo* -> UpgradeView
    RefreshUpgradeStateView = 25,
    // TaskInfo::Upgrade, BottomSelectView: none -> UpgradeWindow
    RefreshTipName = 26,
    // TaskInfo::Upgrade: none -> UpgradeView
    RefreshUpgradeViewCondition = 27,
    // BaseSceneInfo::Unlock, TaskInfo, BottomSelectView: none -> GuideMgr
    CurGuideOver = 28,
    // TaskInfo::UnlockEvent: [0] std::string task name -> HomeSceneView
    FurnitureUnlock = 29,
    // TaskInfo::UnlockEvent: none -> CameraMgr
    CheckCameraOffset = 30,
    // TaskInfo::UnlockEvent: [0] UpgradeType -> WorldMgr
    RefreshSceneLevel = 31,
    // TaskInfo::UnlockEvent: [0] std::string task name -> ExerciseSceneView
    ExerciseUnlock = 32,
    // TaskInfo::UnlockEvent: [0] std::string task name -> BattleSceneView
    BattleUnlock = 33,
    // TaskInfo::UnlockEvent: none -> RateMgr
    ShowRate = 34,
    // TaskInfo::SetExerciseTask: [0] UpgradeType, [1] int scene level -> WorldMgr
    SetActionScene = 35,
    // not sent -> WorldMgr (would read [0] std::string action name)
    SelectAction = 36,
    // TaskInfo::SetExerciseTask: [0] TaskInfo* -> UpgradeView
    SetCurSelectColor = 37,
    // TaskMgr::AddExtraTask: [0] TaskInfo* -> UpgradeWindow
    AddExtraTaskView = 38,
    // not sent -> GuideMgr
    StopGuide = 39,
    // WorldInfo::SetCurSelectIndex: [0] int tab -> UpgradeWindow, GuideMgr
    SelectUpgradeViewChange = 40,
    // CurrencyMgr::SetGold, after GoldChange: none -> UpgradeView, UnlockWindow
    CheckUpgradeViewButton = 41,
    // BottomSelectView: [0] int scene index -> WorldMgr
    SelectScene = 42,
    // not sent -> WorldMgr
    ToNextWorld = 43,
    // BottomSelectView: [0] int tab -> WorldMgr
    SetSelectUpgrade = 44,
    // WorldInfo::SetCurInSceneIndex: none -> WorldView
    ResetSceneCenter = 45,
    // WorldInfo::SetCurSelectIndex: none -> UpgradeWindow
    ToDefaultScene = 46,
    // TopSelectView::OnDownUpClick: [0] bool, [1] float -> CameraMgr
    CameraFarChange = 47,
    // TopSelectView::OnUpgradeCountClick: none -> UpgradeView
    RefreshUpgradeItemUpgradeCount = 48,
    // FlyRewardProxy::Hide: none -> BoostMgr
    HideFlyReward = 49,
    // not sent -> MainWindow
    ShowButton = 50,
    // TipGroup::RandomTip, TipGift::RandomTip, TipGift::RandomGold: [0] TipInfo -> TipPanelProxy
    ShowTip = 51,
    // WorldMgr::UpdateDoubleIncome, FlyRewardWindow: [0] bool open
    //   -> WorldMgr, MainWindow, TopDataWindow, TimePanelProxy
    OpenDoubleIncome = 52,
    // ClickCtrl, pointer released: [0] eng::PointerEventData -> CameraMgr
    CtrlUp = 53,
    // ClickCtrl, pointer pressed: [0] eng::PointerEventData -> CameraMgr
    CtrlDown = 54,
    // ClickCtrl, pointer dragged: [0] eng::PointerEventData -> CameraMgr
    CtrlDrag = 55,
    // BoostTimer::CountTime: [0] BoostType, [1] std::int64_t OffestTime,
    //   [2] float multiple -> nobody
    BoostTime = 56,
    // BoostInfo::SetBoostBackpack: none -> nobody
    BoostBackpackChange = 57,
    // BoostMgr::SetTotalMul: none -> nobody
    TotalBoostMulChange = 58,
    // Launch::SaveData: none -> BoostMgr
    SaveGame = 59,
    // FlyRewardClickProxy, pointer pressed: none -> MainWindow
    FlyRewardClick = 60,
    // ClickCtrl, release without a drag (before CtrlUp): none -> WorldMgr
    OpenClickSpeedUp = 61,
    // WorldMgr::UpdateClickBoost: [0] bool open -> nobody
    ClickSpeedUpOpen = 62,
    // BaseSceneView::PlayUpgradeFx: [0] FxType, [1] glm::vec3 world position -> FxMgr
    FxPlay = 63,
    // not sent -> FxMgr
    FlyText = 64,
    // not sent; nobody listens
    RefreshSpeed = 65,
    // not sent; nobody listens
    CameraFocusOn = 66,
    // BattleSceneInfo::SetPlayerName: none -> CowShowProxy
    ShowCow = 67,
    // WorldInfo::SetPlayerName/SetPlayerIndex, ExerciseSceneInfo::SetData: none -> CharShowProxy
    SetPlayer = 68,
    // WorldMgr::SetSpeedUpMul: [0] float scale -> SweatProxy
    TimeScaleChange = 69,
    // TaskInfo::UnlockEvent: [0] int player index -> WorldMgr
    SetPlayerIndex = 70,
    // SettingsMgr::SetNotation: none -> AmountText
    NumberNotationChange = 71,
    // TaskInfo::Upgrade, after the levels are stored: [0] TaskInfo*, [1] int levels bought
    //   -> StatsMgr, AchievementMgr
    TaskUpgrade = 72,
    // BaseSceneInfo::Unlock: [0] UpgradeType scene -> AchievementMgr
    SceneUnlock = 73,
    // AdManager::OnUserEarnedReward: none -> StatsMgr
    AdWatched = 74,
    // OfflineWindow::Collect, after paying: [0] double gold paid -> StatsMgr
    OfflineCollect = 75,
    // StatsMgr, after a count changed: [0] AchievementKind it feeds -> AchievementMgr
    StatsChange = 76,
    // AchievementMgr, once per goal reached: [0] int achievement id -> AchievementNotice
    AchievementReached = 77,
};

// The kind's name as written above, for log lines.
const char* SendTypeName(SendType type);
