/*
 * Runs the tutorial as a small state machine with at most one current step. Requests enter through
 * CheckGuide, which starts a step, queues it behind a running one, or drops it when it is finished
 * or its condition fails. CurGuideOver stores the step as done, closes the pointer and tries one
 * queued step. Changing the shown list pauses or resumes the pointer without losing the step. Init
 * connects the gold listener and the messages, and Clear undoes both.
 */
#include "world/GuideMgr.h"

#include <algorithm>

#include "core/LocalSave.h"
#include "core/Send.h"

namespace {

bool AtLeast(const std::function<double()>& have, const std::function<double()>& need) {
    // A NaN cost compares false, so a price that is not known yet never lets a step start.
    return have && need && have() >= need();
}

int Read(const std::function<int()>& f) {
    // -2 equals none of the list or scene numbers tested here, so a missing reader fails each
    // comparison.
    return f ? f() : -2;
}

}  // namespace

GuideMgr::GuideMgr() : world(GuideWorld::FromGame()) {}

GuideMgr::~GuideMgr() {
    // HasInstance is asked first because the currency manager may already be gone at shutdown.
    if (CurrencyMgr::HasInstance()) CurrencyMgr::Instance().RemoveGoldGainListener(this);
}

void GuideMgr::Init() {
    m_isGuideOver = LocalSave::GetInt(GUIDE_OVER, 0) == 1;
    CurrencyMgr::Instance().AddGoldGainListener(this);
    msgs_.Add<&GuideMgr::OnStopGuide>(SendType::StopGuide, this);
    msgs_.Add<&GuideMgr::OnCurGuideOver>(SendType::CurGuideOver, this);
    msgs_.Add<&GuideMgr::OnSelectUpgradeViewChange>(SendType::SelectUpgradeViewChange, this);
}

void GuideMgr::Clear() {
    if (CurrencyMgr::HasInstance()) CurrencyMgr::Instance().RemoveGoldGainListener(this);
    msgs_.Clear();
}

bool GuideMgr::CheckTheGuideIsOver(GuideType guideType) const {
    return LocalSave::GetInt(GuideTypeName(guideType), 0) == 1;
}

void GuideMgr::SetGuideOver(GuideType guideType) {
    LocalSave::SetInt(GuideTypeName(guideType), 1);
}

// Tells whether a step may start now, from finished steps, gold and what is on screen. With the
// game's rank cost of 100000, ClickRank fails at 99999 gold and passes at 100000; RankUnlock also
// needs ClickRank done and list 2 shown.
bool GuideMgr::Condition(GuideType g) const {
    using G = GuideType;
    switch (g) {
        case G::FirstUnlock:
            return true;
        case G::SecondUnlock:
            return CheckTheGuideIsOver(G::FirstUnlock);
        case G::ClickHome:
            return CheckTheGuideIsOver(G::SecondUnlock) &&
                   AtLeast(world.gold, world.firstHomeBaseCost);
        case G::FurnitureUnlock:
            return CheckTheGuideIsOver(G::SecondUnlock) && Read(world.curInSceneIndex) == 0 &&
                   AtLeast(world.gold, world.firstHomeBaseCost);
        case G::ClickExtra:
            return CheckTheGuideIsOver(G::SecondUnlock) &&
                   AtLeast(world.gold, world.firstSupplementaryExtraUnlockCost);
        case G::ExtraUnlock:
            return CheckTheGuideIsOver(G::ClickExtra) && Read(world.curSelectIndex) == 4 &&
                   AtLeast(world.gold, world.firstExerciseExtraUnlockCost);
        case G::ClickRank:
            return AtLeast(world.gold, world.rankUnlockCost);
        case G::RankUnlock:
            return CheckTheGuideIsOver(G::ClickRank) && Read(world.curSelectIndex) == 2 &&
                   AtLeast(world.gold, world.rankUnlockCost);
        case G::None:
            break;
    }
    return false;
}

void GuideMgr::CheckGuide(GuideType g) {
    if (m_isGuideOver || CheckTheGuideIsOver(g)) return;
    // The condition is not tested on queuing, only when the step's turn comes. If it fails then,
    // the step leaves the queue and needs a new request.
    if (m_isInGuide) {
        // Once is enough: a step left running (nobody taps) would otherwise
        // queue itself again on every gold gain, for as long as the game runs.
        if (std::find(checkGuideList.begin(), checkGuideList.end(), g) == checkGuideList.end())
            checkGuideList.push_back(g);
        return;
    }
    // A tab step whose tab is already shown is done at once: go on to its list step.
    struct TabStep {
        GuideType step;
        int tab;
        GuideType next;
    };
    static constexpr TabStep kTabs[] = {{GuideType::ClickHome, 0, GuideType::FurnitureUnlock},
                                        {GuideType::ClickExtra, 4, GuideType::ExtraUnlock},
                                        {GuideType::ClickRank, 2, GuideType::RankUnlock}};
    for (const auto& t : kTabs) {
        if (t.step != g) continue;
        if (!Condition(g)) return;
        if (Read(world.curSelectIndex) == t.tab) {
            // Stored before moving on, since ExtraUnlock and RankUnlock require their tab step to
            // be done. Example: ClickRank with list 2 already shown is marked done, and RankUnlock
            // is checked at once.
            SetGuideOver(g);
            CheckGuide(t.next);
        } else {
            StartGuide(g);
        }
        return;
    }
    if (Condition(g)) StartGuide(g);
}

void GuideMgr::StartGuide(GuideType g) {
    isStop = false;
    // The step is set before the window opens, so anything the window reads while opening is
    // already current.
    m_curGuideType = g;
    m_isInGuide = true;
    if (world.openWindow) world.openWindow();
}

void GuideMgr::OnCurGuideOver(ObjArray&) {
    const GuideType g = m_curGuideType;
    // Cleared before CheckGuide below, which would otherwise treat the queued step as one that has
    // to wait. The old window is also closed first, so that it cannot close the pointer of the
    // next step.
    m_isInGuide = false;
    SetGuideOver(g);
    if (world.closeWindow) world.closeWindow();
    if (!checkGuideList.empty()) {
        // One queued step per step end; the rest wait for later ends.
        const GuideType next = checkGuideList.front();
        CheckGuide(next);
        checkGuideList.erase(checkGuideList.begin());
    }
    CheckGuideOver();
}

void GuideMgr::CheckGuideOver() {
    // Walks the enum values 1 to 8, so GUIDE_COUNT and the numbering in GuideType must change
    // together. The first unfinished step settles the answer.
    for (int i = 1; i <= GUIDE_COUNT; ++i) {
        if (!CheckTheGuideIsOver(static_cast<GuideType>(i))) {
            m_isGuideOver = false;
            LocalSave::SetInt(GUIDE_OVER, 0);
            return;
        }
    }
    m_isGuideOver = true;
    LocalSave::SetInt(GUIDE_OVER, 1);
}

// m_curGuideType is kept, which lets ContinueGuide reopen the pointer on the same step.
void GuideMgr::StopGuide() {
    m_isInGuide = false;
    if (world.closeWindow) world.closeWindow();
    isStop = true;
}

void GuideMgr::ContinueGuide() {
    m_isInGuide = true;
    if (world.openWindow) world.openWindow();
    isStop = false;
}

void GuideMgr::OnGoldGain() {
    // If ClickHome starts here, the next two calls find a step running and queue ClickExtra and
    // ClickRank, unless they are finished or already queued.
    GuideCheck(GuideType::ClickHome);
    GuideCheck(GuideType::ClickExtra);
    GuideCheck(GuideType::ClickRank);
}

void GuideMgr::OnStopGuide(ObjArray&) {
    StopGuide();
}

// Pauses when the player leaves the list the step needs and resumes on return. During RankUnlock,
// switching to list 0 stops the pointer and switching back to 2 continues it. The Click steps
// return early, as any list suits them.
void GuideMgr::OnSelectUpgradeViewChange(ObjArray& objs) {
    if (m_isGuideOver) return;
    int expected = 0;
    switch (m_curGuideType) {
        case GuideType::FirstUnlock:
        case GuideType::SecondUnlock:
            expected = 1;
            break;
        case GuideType::ExtraUnlock:
            expected = 4;
            break;
        case GuideType::RankUnlock:
            expected = 2;
            break;
        case GuideType::ClickHome:
        case GuideType::ClickExtra:
        case GuideType::ClickRank:
            return;
        case GuideType::None:
        case GuideType::FurnitureUnlock:
            expected = 0;
            break;
    }
    int shown = Read(world.curSelectIndex);
    // The message's own argument counts only when no reader is plugged in.
    if (!world.curSelectIndex) shown = Arg<int>(objs, 0, shown);
    if (expected == shown) {
        if (isStop) ContinueGuide();
    } else if (m_isInGuide) {
        StopGuide();
    }
}

int GuideMgr::GetInWindow() const {
    // Indexed by step number, with slot 0 as filler for None: RankUnlock is 8 and gives 2.
    static constexpr int kLists[] = {0, 1, 1, -1, 0, -1, 4, -1, 2};
    const int i = static_cast<int>(m_curGuideType);
    return i >= 1 && i <= GUIDE_COUNT ? kLists[i] : 0;
}
