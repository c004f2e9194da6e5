#pragma once
// The tutorial: decides when a step starts, queues steps that come due while
// another runs, pauses the pointer while the player looks at another list,
// and remembers finished steps across restarts. Other code ends a step by
// sending CurGuideOver and asks for the next one through GuideCheck; every
// gold gain is watched (new gold may make the next steps due). The pointer
// itself is a window, which the start-up plugs into GuideWorld.

#include <functional>
#include <string>
#include <vector>

#include "core/Send.h"
#include "core/Singleton.h"
#include "economy/CurrencyMgr.h"
#include "world/GuideType.h"

// What the start conditions read of the game. Filled from the game's
// managers by default; a missing reader makes the conditions that need it
// false (nothing starts on data that is not there).
struct GuideWorld {
    std::function<double()> gold;
    std::function<double()> firstHomeBaseCost;
    std::function<double()> firstSupplementaryExtraUnlockCost;
    std::function<double()> firstExerciseExtraUnlockCost;
    std::function<double()> rankUnlockCost;
    std::function<int()> curInSceneIndex;
    std::function<int()> curSelectIndex;
    // Shows and hides the pointer: the guide window, plugged in by the
    // start-up (FromGame leaves them empty; the tutorial sees no window).
    std::function<void()> openWindow;
    std::function<void()> closeWindow;

    static GuideWorld FromGame();
};

class GuideMgr : public Singleton<GuideMgr>, public IGoldGainListener {
  public:
    static constexpr int GUIDE_COUNT = 8;
    static constexpr const char* GUIDE_OVER = "GuideOver";

    GuideMgr();
    ~GuideMgr() override;

    void Init();
    void Clear();

    // The entry point for the rest of the game.
    void GuideCheck(GuideType guideType) { CheckGuide(guideType); }
    void CheckGuide(GuideType guideType);
    void SetGuideOver(GuideType guideType);
    bool CheckTheGuideIsOver(GuideType guideType) const;
    void CheckGuideOver();
    void StopGuide();
    void ContinueGuide();
    // The list the current step expects: 1, 1, -1, 0, -1, 4, -1, 2 for the
    // eight steps (-1 = any), 0 otherwise.
    int GetInWindow() const;

    GuideType CurGuideType() const { return m_curGuideType; }
    bool IsInGuide() const { return m_isInGuide; }
    bool IsGuideOver() const { return m_isGuideOver; }

    void OnStopGuide(ObjArray& objs);
    void OnCurGuideOver(ObjArray& objs);
    void OnSelectUpgradeViewChange(ObjArray& objs);
    // ClickHome, ClickExtra and ClickRank, in that order.
    void OnGoldGain() override;

    bool isStop = false;
    std::vector<GuideType> checkGuideList;
    GuideWorld world;

  private:
    void StartGuide(GuideType guideType);
    bool Condition(GuideType guideType) const;

    GuideType m_curGuideType = GuideType::None;
    bool m_isInGuide = false;
    bool m_isGuideOver = false;
    MsgConnections msgs_;
};
