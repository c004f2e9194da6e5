/*
 * Runs one upgrade list: it makes a row for each task of the current world, passes refreshes and
 * selection on to the rows, and throws the rows away once the world has been loaded again. Show
 * builds the rows on first use, connects the bus handlers and refreshes. Hide disconnects them but
 * keeps the rows. Rows hold raw task pointers, so the bus handlers call CheckWorld before they
 * touch a row; it compares builtFor_ with the world's load count.
 */
#include "game_windows/UpgradeView.h"

#include <algorithm>

#include "core/Util.h"
#include "data/ObjectPool.h"
#include "data/RefEnums.h"
#include "engine/ui/Layout.h"
#include "world/BattleSceneInfo.h"
#include "world/TaskInfo.h"
#include "world/WorldMgr.h"

namespace {
// Null when there is no world manager or no current world, so callers test it. It is fetched again
// for each use and not stored, because the manager belongs to a world that can be replaced.
TaskMgr* CurTaskMgr() {
    WorldInfo* world = WorldMgr::HasInstance() ? WorldMgr::Instance().CurWorldInfo() : nullptr;
    return world ? &world->GetTaskMgr() : nullptr;
}
}  // namespace

UpgradeView::UpgradeView(eng::Node* itemGO, UpgradeType type) : ItemGO(itemGO), upgradeType(type) {
    RT = itemGO ? itemGO->GetComponent<eng::RectTransform>() : nullptr;
}

static int WorldLoadCount() {
    return WorldMgr::HasInstance() ? WorldMgr::Instance().WorldLoadCount() : 0;
}

// The rows must exist before the selection is painted, since the setters only walk itemViewList.
// Each setter returns at once unless the list is of its own type, so at most one of the three
// paints anything.
void UpgradeView::Build() {
    InitUpgradeItemView();
    if (TaskMgr* mgr = CurTaskMgr()) {
        SetExerciseSelect(mgr->CurExerciseTask());
        SetRankSelect(mgr->CurRankTask());
    }
    SetBattleSelect();
}

void UpgradeView::Refresh() {
    RefreshUpgradeItemUpgradeCount();
    CheckAllButton();
    RefreshAllIncome();
    // Layout is forced before the rows' CheckShow, so a position read there is the new one and not
    // that of the last frame.
    Relayout();
    for (const auto& item : itemViewList) item->CheckShow();
}

// A negative builtFor_ means no row was made yet, so nothing can be stale. Otherwise a changed
// load count drops every row: built for load 1 with the count now 2, the list empties and isInit
// falls back to false. A list on screen is rebuilt at once, a hidden one at its next Show.
void UpgradeView::CheckWorld() {
    if (builtFor_ < 0 || builtFor_ == WorldLoadCount()) return;
    for (const auto& item : itemViewList)
        if (eng::Node* row = item->ItemGO.Get()) eng::Destroy(row);
    // Destroying the nodes and clearing the views go together; a view kept past this point would
    // still hold a task of the old world.
    itemViewList.clear();
    isInit = false;
    builtFor_ = -1;
    if (IsShown()) {
        Build();
        Refresh();
    }
}

void UpgradeView::Show() {
    CheckWorld();
    if (!isInit) Build();
    Util::SetExpandActive(ItemGO.Get(), true);
    // Clearing first keeps a second Show without a Hide from connecting each handler twice.
    msgs_.Clear();
    msgs_.Add<&UpgradeView::OnSetCurSelectColor>(SendType::SetCurSelectColor, this);
    msgs_.Add<&UpgradeView::OnCheckUpgradeViewButton>(SendType::CheckUpgradeViewButton, this);
    msgs_.Add<&UpgradeView::OnRefreshUpgradeItemUpgradeCount>(
        SendType::RefreshUpgradeItemUpgradeCount, this);
    msgs_.Add<&UpgradeView::OnRefreshUpgradeStateView>(SendType::RefreshUpgradeStateView, this);
    msgs_.Add<&UpgradeView::OnRefreshUpgradeViewCondition>(SendType::RefreshUpgradeViewCondition,
                                                           this);
    Refresh();
}

void UpgradeView::Hide() {
    Util::SetExpandActive(ItemGO.Get(), false);
    // IsShown looks at these connections, so clearing them is also what marks the list as hidden.
    msgs_.Clear();
}

// The asset is picked by the list's own type, the row class by rowType. The returned pointer is
// owned by itemViewList and dies when CheckWorld clears it. Null means there was no container, no
// task or no pooled row, and then nothing was added.
UpgradeItemView* UpgradeView::AddItem(TaskInfo* task, UpgradeType rowType) {
    eng::Node* container = ItemGO.Get();
    if (!container || !task) return nullptr;
    eng::Node* row = ObjectPool::Instance().Get(
        POOL_FOLDER, "Upgrade_" + std::string(EnumName(upgradeType)), container, false);
    if (!row) return nullptr;  // the pool has said what is missing
    builtFor_ = WorldLoadCount();
    itemViewList.push_back(MakeUpgradeItemView(row, rowType));
    itemViewList.back()->SetData(task);
    return itemViewList.back().get();
}

void UpgradeView::InitUpgradeItemView() {
    isInit = true;
    TaskMgr* mgr = CurTaskMgr();
    const std::vector<TaskInfo*>* tasks = mgr ? mgr->GetTaskList(upgradeType) : nullptr;
    if (!tasks) return;
    for (TaskInfo* task : *tasks) {
        // AddExtraItem can add a row before the list is first shown; this keeps the first build
        // from adding the same task again.
        if (upgradeType == UpgradeType::Supplementary && ItemOf(task)) continue;
        AddItem(task, upgradeType);
    }
}

void UpgradeView::AddExtraItem(TaskInfo* task) {
    // Must come before AddItem, which stamps builtFor_ with the current load: rows left from load
    // 1 would otherwise pass as rows of load 2 and never be dropped.
    CheckWorld();
    AddItem(task, UpgradeType::Supplementary);
    if (IsShown()) {
        Relayout();
        CheckShow();
    }
}

UpgradeItemView* UpgradeView::ItemOf(const TaskInfo* task) const {
    for (const auto& item : itemViewList)
        if (item->task == task) return item.get();
    return nullptr;
}

void UpgradeView::SetExerciseSelect(TaskInfo* task) {
    if (!task || upgradeType != UpgradeType::Exercise) return;
    for (const auto& item : itemViewList) item->SetSelectColor(item->task == task);
}

void UpgradeView::SetRankSelect(TaskInfo* task) {
    if (!task || upgradeType != UpgradeType::Rank) return;
    for (const auto& item : itemViewList) item->SetSelectColor(item->task == task);
}

// Matches by name instead of by task pointer, and two names count, so two rows can be marked at
// the same time.
void UpgradeView::SetBattleSelect() {
    if (upgradeType != UpgradeType::Battle) return;
    WorldInfo* world = WorldMgr::HasInstance() ? WorldMgr::Instance().CurWorldInfo() : nullptr;
    const BattleSceneInfo* battle = world ? world->GetBattleInfo() : nullptr;
    if (!battle) return;
    for (const auto& item : itemViewList) {
        if (!item->task) continue;
        const std::string& name = item->task->refTask->Name;
        item->SetSelectColor(name == battle->CowName() || name == battle->PlaceName());
    }
}

void UpgradeView::OnSetCurSelectColor(ObjArray& objs) {
    CheckWorld();
    if (upgradeType != UpgradeType::Exercise && upgradeType != UpgradeType::Rank &&
        upgradeType != UpgradeType::Battle)
        return;
    // The task matters to the exercise and rank lists only, and null leaves their marks as they
    // were. The battle list reads its selection from the world.
    TaskInfo* task = Arg<TaskInfo*>(objs, 0);
    SetExerciseSelect(task);
    SetRankSelect(task);
    SetBattleSelect();
}

void UpgradeView::RefreshUpgradeItemUpgradeCount() {
    for (const auto& item : itemViewList) {
        item->RefreshUpgradeCount();
        item->RefreshCost();
    }
    CheckAllButton();
}

void UpgradeView::CheckAllButton() {
    for (const auto& item : itemViewList) item->CheckButton();
}

void UpgradeView::RefreshAllIncome() {
    for (const auto& item : itemViewList) item->RefreshIncome();
}

void UpgradeView::CheckShow() {
    CheckWorld();
    for (const auto& item : itemViewList) item->CheckShow();
}

// Being const, this can't drop stale rows as CheckWorld does, so it answers with nothing while
// they belong to an earlier load. With 5 rows, indexes 0 to 4 give a position.
std::optional<glm::vec3> UpgradeView::GetButtonPos(int index) const {
    if (builtFor_ >= 0 && builtFor_ != WorldLoadCount()) return std::nullopt;
    if (index < 0 || index >= static_cast<int>(itemViewList.size())) return std::nullopt;
    return itemViewList[index]->GetButtonPos();
}

void UpgradeView::OnCheckUpgradeViewButton(ObjArray&) {
    CheckWorld();
    RefreshUpgradeItemUpgradeCount();
}

void UpgradeView::OnRefreshUpgradeItemUpgradeCount(ObjArray&) {
    CheckWorld();
    RefreshUpgradeItemUpgradeCount();
}

void UpgradeView::OnRefreshUpgradeStateView(ObjArray& objs) {
    CheckWorld();
    const TaskInfo* task = Arg<TaskInfo*>(objs, 0);
    // The message carries one task, so a list of another type ignores it.
    if (!task || task->GetUpgradeType() != upgradeType) return;
    if (UpgradeItemView* item = ItemOf(task)) item->RefreshState();
}

void UpgradeView::OnRefreshUpgradeViewCondition(ObjArray&) {
    CheckWorld();
    for (const auto& item : itemViewList) item->RefreshCondition();
}

void UpgradeView::Relayout() {
    if (eng::RectTransform* r = RT.Get()) eng::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}
