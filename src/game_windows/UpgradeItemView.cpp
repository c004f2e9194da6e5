/*
 * Drives one row of the upgrade list: it shows a TaskInfo's cost, income, level and lock state,
 * and turns taps into purchases. SetData binds the task and draws everything; later Refresh calls
 * compare with the last shown values and write only differences. A purchase runs BuyLevels, then
 * AfterPurchase, which redraws, animates and, at the top level, lets CheckMax switch the row to
 * its finished look once. The subclasses replace single steps: selectable rows add a select
 * button, supplementary rows work on the task's extra level instead. MakeUpgradeItemView picks the
 * class for a list type.
 */
#include "game_windows/UpgradeItemView.h"

#include <cmath>

#include "core/AmountText.h"
#include "core/Format.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "data/RefLanguage.h"
#include "data/SoundMgr.h"
#include "economy/CurrencyMgr.h"
#include "engine/ui/Layout.h"
#include "game_windows/BuyButtonState.h"
#include "world/BattleSceneInfo.h"
#include "world/TaskInfo.h"
#include "world/WorldInfo.h"

namespace {

glm::vec4 Hex(const char* hex) {
    return ToolMgr::Instance().HexToColor(hex);
}

double Gold() {
    return CurrencyMgr::Instance().Gold();
}

void SetActive(eng::Node* n, bool on) {
    Util::SetExpandActive(n, on);
}

// A button re-tints itself (walking up for its groups) on every set: only
// changes are written, since every gold change re-checks every row.
void SetInteractable(eng::Button* b, bool on) {
    if (b && b->interactable != on) b->SetInteractable(on);
}

template <class T>
eng::Node* NodeOf(const eng::Handle<T>& h) {
    // An empty handle gives null, which callers pass on or test, so optional controls need no
    // special case at the call.
    T* c = h.Get();
    return c ? c->node() : nullptr;
}

constexpr float kMaxTime = 0.3f;
constexpr float kMaxRowHeight = 80.0f;
constexpr float kMaxIconSize = 70.0f;
constexpr float kPunchScale = 1.15f;
// Length of one half of the punch: out to 1.15 in 0.15 and back in another 0.15, so 0.3 in all.
constexpr float kPunchTime = 0.15f;

}  // namespace

// A missing row is tolerated: the direct lookups fall back to null. The click listener is bound to
// this object's address, so the view must stay where it was created until the destructor detaches
// it.
UpgradeItemView::UpgradeItemView(eng::Node* row, UpgradeType type)
    : ItemGO(row), upgradeType(type) {
    rt = row ? row->GetComponent<eng::RectTransform>() : nullptr;
    root = row ? row->Find("Root") : nullptr;
    txtCost = Util::GetChildControl<eng::Text>(row, "Root/btnUpgrade/txtCost");
    txtLevel = Util::GetChildControl<eng::Text>(row, "Root/LevelProgress/progress bar/Text (1)");
    txtTitle = Util::GetChildControl<eng::Text>(row, "Root/txtTitle");
    txtIncome = Util::GetChildControl<eng::Text>(row, "Root/txtIncome");
    imgRoot = Util::GetChildControl<eng::Image>(row, "Root");
    imgIcon = Util::GetChildControl<eng::Image>(row, "Root/BG03/Image");
    imgLevel = Util::GetChildControl<eng::Image>(row, "Root/LevelProgress/progress bar");
    imgIconBG = Util::GetChildControl<eng::Image>(row, "Root/BG03");
    lockImgIcon = Util::GetChildControl<eng::Image>(row, "Root/Lock_Show/BG03/Image");
    imgButton = Util::GetChildControl<eng::Image>(row, "Root/btnUpgrade");
    shadowButton = Util::GetChildControl<eng::Shadow>(row, "Root/btnUpgrade");
    btnUpgrade = Util::GetChildControl<eng::Button>(row, "Root/btnUpgrade");
    txtUpgradeGroundCount = Util::GetChildControl<eng::Text>(row, "Root/btnUpgrade/txtLevel");
    iconRT = Util::GetChildControl<eng::RectTransform>(row, "Root/BG03/Image");
    iconBGRect = Util::GetChildControl<eng::RectTransform>(row, "Root/BG03");
    conditionRoot = row ? row->Find("Root/Lock_Show/ConditionGrid") : nullptr;
    yesGO = row ? row->Find("Root/yes") : nullptr;
    lock_showGO = row ? row->Find("Root/Lock_Show") : nullptr;
    lock_cantShowGO = row ? row->Find("Root/Lock_CantShow") : nullptr;
    lockTxtName = Util::GetChildControl<eng::Text>(row, "Root/Lock_Show/txtName");
    lockTxtNeed = Util::GetChildControl<eng::Text>(row, "Root/Lock_Show/txtNeed");
    upgradeFx =
        Util::GetChildControl<eng::ParticleSystem>(row, "Root/btnUpgrade/FX_getCoin2/getcash");
    if (eng::Button* b = btnUpgrade.Get())
        b->onClick.AddListener<&UpgradeItemView::OnUpgradeClick>(this);
}

UpgradeItemView::~UpgradeItemView() {
    if (eng::Button* b = btnUpgrade.Get())
        b->onClick.RemoveListener<&UpgradeItemView::OnUpgradeClick>(this);
}

// The task is stored before anything is drawn, because the steps below read the member and not the
// argument. A null task unbinds the row but leaves its last picture in place. CheckMax gets false
// so that a row already finished when bound jumps to its final layout without animating.
void UpgradeItemView::SetData(TaskInfo* t) {
    task = t;
    if (!task) return;
    const std::string atlas = "UI/" + GetIconPath();
    Util::SetSprite(imgIcon.Get(), task->refTask->IconName, atlas, false);
    if (lockImgIcon) Util::SetSprite(lockImgIcon.Get(), task->refTask->IconName, atlas, false);
    Util::SetText(txtTitle.Get(), task->refTask->Name);
    Util::SetText(lockTxtName.Get(), task->refTask->Name);
    InitCondition();
    RefreshAll();
    RefreshState();
    CheckMax(false);
    CheckButton();
}

// Picks the atlas folder from the task's type, not from the list the row is in, so an
// ExerciseSupport task gives "M2" wherever it is shown. Supplementary tasks and an unbound row
// give an empty string, which leaves SetData with just "UI/".
std::string UpgradeItemView::GetIconPath() const {
    if (!task) return {};
    switch (task->refTask->TaskType) {
        case TaskType::Home:
            return "M1";
        case TaskType::Exercise:
        case TaskType::ExerciseSupport:
            return "M2";
        case TaskType::Rank:
        case TaskType::RankSupport:
            return "M3";
        case TaskType::Battle:
            return "M4";
        case TaskType::Supplementary:
            break;
    }
    return {};
}

void UpgradeItemView::InitCondition() {
    eng::Node* grid = conditionRoot.Get();
    if (!grid || !task) return;
    // A task without conditions of its own gets the text about the previous one.
    Util::SetText(lockTxtNeed.Get(), task->Conditions().empty() ? NEED_PREVIOUS : NEED_CONDITIONS);
    conditionTextList.clear();
    for (int i = 0; i < grid->childCount(); ++i) grid->GetChild(i)->SetActive(false);
    const auto& conditions = task->Conditions();
    for (size_t i = 0; i < conditions.size(); ++i) {
        eng::Node* line = grid->GetChild(static_cast<int>(i));
        if (!line) break;  // the asset holds fewer lines than the task has conditions
        line->SetActive(true);
        eng::Text* text = line->GetComponent<eng::Text>();
        if (!text) text = line->GetComponentInChildren<eng::Text>(true);
        // Added even when no text was found: RefreshCondition uses the position in this list as
        // the condition's index, and a skipped entry would shift the ones after it.
        conditionTextList.emplace_back(text);
        const TaskInfo* c = conditions[i];
        // The name in the player's language beside the level it must reach.
        Util::SetTextFormat(text, "{0} {1}",
                            ObjArray{task->ConditionLevel(c), LangKey{c->refTask->Name}});
    }
    RefreshCondition();
}

void UpgradeItemView::RefreshCondition() {
    if (!task) return;
    for (size_t i = 0; i < conditionTextList.size(); ++i) {
        eng::Text* text = conditionTextList[i].Get();
        if (!text) continue;
        // Unmet conditions are set back to white explicitly, so the colour is right whatever the
        // line showed before.
        text->SetColor(task->ConditionIsComplete(static_cast<int>(i))
                           ? Hex(CONDITION_COMPLETE_COLOR)
                           : glm::vec4(1.0f));
    }
}

void UpgradeItemView::RefreshAll() {
    RefreshCost();
    RefreshIncome();
    RefreshUpgradeCount();
    RefreshLevelProgress();
}

void UpgradeItemView::RefreshCost() {
    eng::Text* t = txtCost.Get();
    if (!t || !task) return;
    const double cost = task->GetCost();
    // An exact comparison of doubles is fine here, since it only asks whether the getter returned
    // the same value as last time. An unchanged cost then skips the formatting and the text
    // update.
    if (cost == shownCost_) return;
    shownCost_ = cost;
    AmountText::Set(t, cost, "$");
}

void UpgradeItemView::RefreshIncome() {
    eng::Text* t = txtIncome.Get();
    if (!t || !task) return;
    const double income = task->GetIncome();
    if (income == shownIncome_) return;
    shownIncome_ = income;
    AmountText::Set(t, income, "+$", "/s");
}

void UpgradeItemView::RefreshUpgradeCount() {
    eng::Text* t = txtUpgradeGroundCount.Get();
    if (!t || !task) return;
    // -1 stands for the unlock label.
    const int count = task->Level == 0 ? -1 : task->GetUpgradeUpCount();
    if (count == shownCount_) return;
    shownCount_ = count;
    if (count < 0)
        Util::SetText(t, "UNLOCK");
    else
        Util::SetTextFormat(t, "x{0} Lv", ObjArray{count});
}

void UpgradeItemView::RefreshLevelProgress() {
    if (!task) return;
    // The level alone decides whether the bar and its label are redrawn; the maximum is taken from
    // the task's fixed data.
    if (task->Level == shownLevel_) return;
    shownLevel_ = task->Level;
    const int max = task->refTask->MaxLevel;
    // Level 25 of 100 fills 0.25 of the bar and reads "25/100". The casts prevent integer
    // division, which would give 0 for levels below the maximum, and a maximum of 0 gives an empty
    // bar instead of a division by zero.
    if (eng::Image* img = imgLevel.Get())
        img->SetFillAmount(max > 0 ? static_cast<float>(task->Level) / static_cast<float>(max)
                                   : 0.0f);
    if (eng::Text* t = txtLevel.Get()) t->SetText(Format::Str("{0}/{1}", task->Level, max));
}

// The two lock overlays exclude each other, and in the states Lock_CanUnlock and Unlock both are
// off. The button is checked afterwards because its colours depend on the state too.
void UpgradeItemView::RefreshState() {
    if (!task) return;
    const TaskState s = task->State;
    SetActive(lock_cantShowGO.Get(), s == TaskState::Lock_CantShow);
    SetActive(lock_showGO.Get(), s == TaskState::Lock_Show1 || s == TaskState::Lock_Show2);
    CheckButton();
}

void UpgradeItemView::SetButtonColors(const char* face, const char* shadow) {
    if (eng::Image* img = imgButton.Get()) img->SetColor(Hex(face));
    if (eng::Shadow* s = shadowButton.Get()) s->effectColor = Hex(shadow);
}

void UpgradeItemView::SetIconBGColor(const char* hex) {
    if (eng::Image* img = imgIconBG.Get()) img->SetColor(Hex(hex));
}

// Affordability decides between the grey and the live colours, and the state decides which live
// pair is used. Home rows keep the BUTTON_LOCK pair even once unlocked; other rows use it in
// Lock_CanUnlock and change to the BUTTON_UPGRADE pair in Unlock. Gold equal to the cost counts as
// affordable. This must run again whenever gold, cost or state changes.
void UpgradeItemView::CheckButton() {
    if (!task) return;
    const bool affordable = Gold() >= task->GetCost();
    SetInteractable(btnUpgrade.Get(), affordable);
    BuyButtonState::Show(btnUpgrade.Get(), affordable);
    if (upgradeType == UpgradeType::Home || task->State == TaskState::Lock_CanUnlock) {
        SetButtonColors(affordable ? BUTTON_LOCK_COLOR : BUTTON_GRAY_COLOR,
                        affordable ? BUTTON_LOCK_SHADOW_COLOR : BUTTON_GRAY_SHADOW_COLOR);
    } else if (task->State == TaskState::Unlock) {
        SetButtonColors(affordable ? BUTTON_UPGRADE_COLOR : BUTTON_GRAY_COLOR,
                        affordable ? BUTTON_UPGRADE_SHADOW_COLOR : BUTTON_GRAY_SHADOW_COLOR);
    }
    // The locked previews keep the colours they have.
}

// Does the whole payment or nothing: false means that neither gold nor level was touched, and the
// callers then skip their effects. The maximum is tested first, so a finished task is never
// charged.
bool UpgradeItemView::BuyLevels() {
    if (!task || task->IsMax()) return false;
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    // The count and the price are read at the same gold, before paying: the
    // price of what is bought never exceeds what was checked.
    if (wallet.Gold() < task->GetCost()) return false;
    const int addLevel = task->GetUpgradeUpCount();
    wallet.MinusCoin(task->GetCost());
    task->Upgrade(addLevel);
    return true;
}

// Called after gold and level have changed. The texts are refreshed before the finished look is
// applied, so CheckMax hides controls that already hold their last values. The button comes last,
// as less gold and a new cost can both change whether the next purchase is affordable.
void UpgradeItemView::AfterPurchase(bool burst) {
    if (burst)
        if (eng::ParticleSystem* fx = upgradeFx.Get()) fx->Play();
    SoundMgr::Instance().PlaySound(UPGRADE_SOUND);
    RefreshAll();
    UpradeEffect();
    CheckMax(true);
    CheckButton();
}

void UpgradeItemView::OnUpgradeClick() {
    if (!BuyLevels()) return;
    AfterPurchase(true);
}

// Gives the button, icon, level and income a short punch. Running tweens are killed and the scale
// is put back to 1 first, so quick repeated purchases each start from normal size instead of
// adding up.
void UpgradeItemView::UpradeEffect() {
    iconTW.Kill();
    incomeTW.Kill();
    levelTW.Kill();
    upgradeBtnTW.Kill();
    auto punch = [](eng::Node* n) {
        // An empty tween keeps the lambda's return type the same for a missing node.
        if (!n) return eng::Tween{};
        n->SetLocalScale(glm::vec3(1.0f));
        // The completion runs later, when the node may be gone, so it captures a handle and
        // resolves it again instead of keeping the raw pointer.
        return eng::DOScale(n, kPunchScale, kPunchTime).OnComplete([h = eng::Handle<eng::Node>(n)] {
            if (eng::Node* m = h.Get()) eng::DOScale(m, 1.0f, kPunchTime);
        });
    };
    upgradeBtnTW = punch(NodeOf(btnUpgrade));
    iconTW = punch(NodeOf(imgIcon));
    levelTW = punch(NodeOf(txtLevel));
    if (txtIncome) incomeTW = punch(NodeOf(txtIncome));
}

bool UpgradeItemView::TaskIsMax() {
    return task && task->IsMax();
}

void UpgradeItemView::CheckMax(bool needAnim) {
    // maxShown_ makes this a one-way switch: the layout change happens once in the life of the
    // view, and later calls return here. TaskIsMax is the part supplementary rows replace, so the
    // same code serves both kinds of level.
    if (!TaskIsMax() || maxShown_) return;
    maxShown_ = true;
    eng::Node* title = NodeOf(txtTitle);
    eng::RectTransform* row = rt.Get();
    eng::RectTransform* icon = iconRT.Get();
    eng::RectTransform* iconBG = iconBGRect.Get();
    eng::Node* yes = yesGO.Get();
    // Only the height changes; the width read here goes back into the new size.
    const glm::vec2 rowSize = row ? row->sizeDelta() : glm::vec2(0.0f);
    if (needAnim) {
        if (title) eng::DOLocalMoveY(title, 0.0f, kMaxTime);
        if (row) eng::DOSizeDelta(row, glm::vec2(rowSize.x, kMaxRowHeight), kMaxTime);
        if (yes) {
            // Starts from nothing so the mark grows into view. The node itself is switched on
            // further down, for both branches.
            yes->SetLocalScale(glm::vec3(0.0f));
            eng::DOScale(yes, 1.0f, kMaxTime);
        }
        if (icon) {
            // The row's parent is held by handle because the rebuild happens when the tween ends.
            // The icon tween has the same duration as the row's, so the list is laid out again
            // around the new row height rather than the old one.
            eng::Handle<eng::Node> list = ItemGO ? ItemGO->parent() : nullptr;
            eng::DOSizeDelta(icon, glm::vec2(kMaxIconSize), kMaxTime).OnComplete([list] {
                eng::Node* n = list.Get();
                if (auto* r = n ? n->GetComponent<eng::RectTransform>() : nullptr)
                    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
            });
        }
        if (iconBG)
            eng::DOSizeDelta(iconBG, glm::vec2(iconBG->sizeDelta().x, kMaxRowHeight), kMaxTime);
    } else {
        if (title) Util::SetPosY(title, 0.0f);
        if (row) row->SetSizeDelta(glm::vec2(rowSize.x, kMaxRowHeight));
        if (yes) yes->SetLocalScale(glm::vec3(1.0f));
        if (icon) icon->SetSizeDelta(glm::vec2(kMaxIconSize));
        if (iconBG) iconBG->SetSizeDelta(glm::vec2(iconBG->sizeDelta().x, kMaxRowHeight));
    }
    SetActive(NodeOf(txtIncome), false);
    // The image is the bar itself; hiding its parent takes the whole LevelProgress group away,
    // level text included.
    if (eng::Node* bar = NodeOf(imgLevel)) SetActive(bar->parent(), false);
    SetActive(NodeOf(btnUpgrade), false);
    SetActive(yes, true);
    SetMaxColor();
}

void UpgradeItemView::SetMaxColor() {
    if (!task) return;
    const TaskType type = task->refTask->TaskType;
    // The first colour pair is for Exercise and Rank tasks in their own lists. The same task shown
    // in a Supplementary list gets the second pair, as do the support, home and battle types.
    const bool chain = (type == TaskType::Exercise || type == TaskType::Rank) &&
                       upgradeType != UpgradeType::Supplementary;
    SetIconBGColor(chain ? BG_OVER_COLOR_1 : BG_OVER_COLOR_2);
    if (eng::Image* img = imgRoot.Get())
        img->SetColor(Hex(chain ? ROOT_OVER_COLOR_1 : ROOT_OVER_COLOR_2));
}

float UpgradeItemView::BandShift() {
    // A 9:16 screen, worked out as the screen's own height is.
    const float reference = 750.0f / 450.0f * 800.0f;
    return (reference - ToolMgr::curWindowScaleY()) * 0.5f * 0.01f;
}

// Hides the content of rows that are scrolled out of the band, with both limits exclusive. Only
// the "Root" child is switched: the row node stays active, so it keeps its place in the list and
// its position can still be tested on the next call.
void UpgradeItemView::CheckShow() {
    eng::Node* row = ItemGO.Get();
    if (!row) return;
    const float y = row->position().y;
    const float shift = BandShift();
    SetActive(root.Get(), y > SHOW_MIN_Y + shift && y < SHOW_MAX_Y + shift);
}

glm::vec3 UpgradeItemView::GetButtonPos() const {
    eng::Node* b = NodeOf(btnUpgrade);
    return b ? b->position() : glm::vec3(0.0f);
}

// ---- selectable rows

SelectableItemView::SelectableItemView(eng::Node* row, UpgradeType type)
    : UpgradeItemView(row, type) {
    txtSelect = Util::GetChildControl<eng::Text>(row, "Root/txtSelect");
    btnSelect = Util::GetChildControl<eng::Button>(row, "Root/btnSelect");
    if (eng::Button* b = btnSelect.Get())
        b->onClick.AddListener<&SelectableItemView::OnSelectClick>(this);
}

// Runs before the base destructor, so this listener is gone before the upgrade button's is
// removed.
SelectableItemView::~SelectableItemView() {
    if (eng::Button* b = btnSelect.Get())
        b->onClick.RemoveListener<&SelectableItemView::OnSelectClick>(this);
}

void SelectableItemView::ShowSelect(bool btnVisible, bool txtVisible) {
    SetActive(NodeOf(btnSelect), btnVisible);
    SetActive(NodeOf(txtSelect), txtVisible);
}

void SelectableItemView::PaintSelect(const char* hex, bool selected) {
    eng::Text* t = txtSelect.Get();
    if (!t) return;
    t->SetColor(Hex(hex));
    Util::SetText(t, selected ? "Selected" : "Select");
}

// The caption's colour doubles as the record of whether the row is selected. It works because
// PaintSelect writes the colour through the same Hex conversion, so the caption must not be tinted
// by other means.
bool SelectableItemView::SelectIsColor(const char* hex) const {
    const eng::Text* t = txtSelect.Get();
    return t && t->color() == Hex(hex);
}

void SelectableItemView::MoveSelectToMax(bool needAnim) {
    // The caption and the button go to the same anchored position, so they stay together once the
    // upgrade button is hidden.
    for (eng::Node* n : {NodeOf(txtSelect), NodeOf(btnSelect)}) {
        auto* r = n ? n->GetComponent<eng::RectTransform>() : nullptr;
        if (!r) continue;
        if (needAnim)
            eng::DOAnchorPos(r, MAX_SELECT_POS, kMaxTime);
        else
            r->SetAnchoredPosition(MAX_SELECT_POS);
    }
}

// ---- exercise

void UpgradeItemExercise::SetData(TaskInfo* t) {
    UpgradeItemView::SetData(t);
    // The base version returns early on a null task, but that does not stop this one, so the test
    // is repeated.
    if (!task) return;
    const bool selectable =
        task->refTask->TaskType == TaskType::Exercise && task->refTask->ChangeScene;
    SetInteractable(btnSelect.Get(), selectable);
    ShowSelect(selectable, selectable);
    // The base SetData has already painted a finished row through SetMaxColor; painting here as
    // well would overwrite that.
    if (!TaskIsMax())
        SetIconBGColor(task->refTask->TaskType == TaskType::Exercise ? BG_COLOR_1 : BG_COLOR_2);
}

void UpgradeItemExercise::OnUpgradeClick() {
    if (!BuyLevels()) return;
    AfterPurchase(true);
    // A purchase that leaves the task at level 1 also makes the new exercise the current one.
    // Later levels leave the player's choice alone.
    if (task->refTask->TaskType == TaskType::Exercise && task->Level == 1) task->SetExerciseTask();
}

void UpgradeItemExercise::CheckMax(bool needAnim) {
    // Comparing the flag before and after finds the one call that switched the row. Going from
    // false to true moves the select controls; true to true does nothing, so they are not animated
    // again on later purchases.
    const bool wasShown = maxShown_;
    UpgradeItemView::CheckMax(needAnim);
    if (maxShown_ && !wasShown) MoveSelectToMax(needAnim);
}

void UpgradeItemExercise::SetSelectColor(bool isSelect) {
    PaintSelect(isSelect ? SELECT_COLOR : NO_SELECT_COLOR, isSelect);
}

void UpgradeItemExercise::OnSelectClick() {
    if (task && task->IsUnlock() && !SelectIsColor(SELECT_COLOR)) task->SetExerciseTask();
}

// ---- rank

void UpgradeItemRank::SetData(TaskInfo* t) {
    UpgradeItemView::SetData(t);
    if (!task) return;
    SetInteractable(btnSelect.Get(), task->refTask->TaskType == TaskType::Rank);
    // Depends on the unlock alone, whereas an exercise row decides by type and ChangeScene.
    SetActive(NodeOf(txtSelect), task->IsUnlock());
    if (!TaskIsMax())
        SetIconBGColor(task->refTask->TaskType == TaskType::Rank ? BG_COLOR_1 : BG_COLOR_2);
}

void UpgradeItemRank::CheckMax(bool needAnim) {
    const bool wasShown = maxShown_;
    UpgradeItemView::CheckMax(needAnim);
    if (maxShown_ && !wasShown) MoveSelectToMax(needAnim);
}

void UpgradeItemRank::SetSelectColor(bool isSelect) {
    // The task may have been unlocked since SetData, so the caption's visibility is worked out
    // again with each selection change.
    SetActive(NodeOf(txtSelect), task && task->IsUnlock());
    PaintSelect(isSelect ? SELECT_COLOR : NO_SELECT_COLOR, isSelect);
}

void UpgradeItemRank::OnSelectClick() {
    if (task && task->IsUnlock()) task->SetExerciseTask();
}

// ---- battle

void UpgradeItemBattle::SetData(TaskInfo* t) {
    UpgradeItemView::SetData(t);
    Refresh();
}

void UpgradeItemBattle::Refresh() {
    // An unbound row counts as locked and hides both controls.
    const bool unlocked = task && task->IsUnlock();
    ShowSelect(unlocked, unlocked);
}

void UpgradeItemBattle::OnUpgradeClick() {
    if (!BuyLevels()) return;
    AfterPurchase(true);
    if (task->refTask->TaskType == TaskType::Battle && task->Level == 1) task->SetExerciseTask();
}

void UpgradeItemBattle::SetSelectColor(bool isSelect) {
    Refresh();
    // Three cases: an unselected row takes NO_SELECT_COLOR; a selected one takes
    // BATTLE_SELECT_COLOR if its task has ChangeScene set, and SELECT_COLOR otherwise or without a
    // task.
    const char* hex = !isSelect                            ? NO_SELECT_COLOR
                      : task && task->refTask->ChangeScene ? BATTLE_SELECT_COLOR
                                                           : SELECT_COLOR;
    PaintSelect(hex, isSelect);
}

void UpgradeItemBattle::OnSelectClick() {
    if (task && task->IsUnlock() && !SelectIsColor(SELECT_COLOR)) task->SetExerciseTask();
}

// ---- supplementary

UpgradeItemSupplementary::UpgradeItemSupplementary(eng::Node* row, UpgradeType type)
    : UpgradeItemView(row, type) {
    imgBelong = Util::GetChildControl<eng::Image>(row, "Root/BG03/belong");
}

void UpgradeItemSupplementary::SetData(TaskInfo* t) {
    UpgradeItemView::SetData(t);
    if (task) Util::SetSprite(imgBelong.Get(), GetBelongIcon(), "UI", false);
}

// Names the icon for the upgrade type the task belongs to. An unbound row is treated as Home and
// so ends in the default, "Exercise".
std::string UpgradeItemSupplementary::GetBelongIcon() const {
    switch (task ? task->GetUpgradeType() : UpgradeType::Home) {
        case UpgradeType::Exercise:
            return "cow";
        case UpgradeType::Rank:
            return "Exercise";
        case UpgradeType::Battle:
            return "Battle";
        default:
            return "Exercise";
    }
}

void UpgradeItemSupplementary::RefreshCost() {
    eng::Text* t = txtCost.Get();
    if (!t || !task) return;
    // Same caching as the base version, with the extra level's cost in place of the normal one.
    const double cost = task->GetExtraCost();
    if (cost == shownCost_) return;
    shownCost_ = cost;
    AmountText::Set(t, cost, "$");
}

void UpgradeItemSupplementary::RefreshLevelProgress() {
    if (!task || task->ExtraLevel == shownExtra_) return;
    // A negative value means nothing has been drawn yet. The first fill is set at once, so a
    // freshly bound row does not sweep up from the asset's value; later changes glide over 0.25.
    const bool first = shownExtra_ < 0;
    shownExtra_ = task->ExtraLevel;
    // Stops the previous glide, or two tweens would drive the same fill amount.
    progressTW.Kill();
    if (eng::Image* img = imgLevel.Get()) {
        if (first)
            img->SetFillAmount(task->GetExtraProgress());
        else
            progressTW = eng::DOFillAmount(img, task->GetExtraProgress(), 0.25f);
    }
    if (eng::Text* text = txtLevel.Get()) {
        // A multiplier of 0.25 reads "+25%". Rounding matters because 0.29 * 100 comes out just
        // under 29 in doubles, and plain truncation would show 28.
        const int percent = static_cast<int>(std::lround(task->GetExtraIncomeMul() * 100.0));
        Util::SetTextFormat(text, "+{0}%{1}", ObjArray{percent, LangKey{"Profit"}});
    }
}

void UpgradeItemSupplementary::CheckButton() {
    if (!task) return;
    // In the other states the button keeps the look and the interactable flag it has.
    if (task->State != TaskState::Unlock && task->State != TaskState::Lock_CanUnlock) return;
    const bool affordable = Gold() >= task->GetExtraCost();
    SetInteractable(btnUpgrade.Get(), affordable);
    BuyButtonState::Show(btnUpgrade.Get(), affordable);
    SetButtonColors(affordable ? UNLOCK_COLOR : BUTTON_GRAY_COLOR,
                    affordable ? UNLOCK_SHADOW_COLOR : BUTTON_GRAY_SHADOW_COLOR);
}

void UpgradeItemSupplementary::OnUpgradeClick() {
    if (!task || task->ExtraIsMax()) return;
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    // The button is enabled only when gold suffices; taps queued in one frame
    // still meet this check after the first one paid.
    if (wallet.Gold() < task->GetExtraCost()) return;
    // Paid before the upgrade, while GetExtraCost still refers to the level that was checked
    // above.
    wallet.MinusCoin(task->GetExtraCost());
    task->UpgradeExtra();
    // The sound, refresh and punch are shared with normal purchases; false leaves out the particle
    // burst.
    AfterPurchase(false);
}

bool UpgradeItemSupplementary::TaskIsMax() {
    // Puts the extra level in the place of the normal one for CheckMax, so the row finishes when
    // the extras are bought out.
    return task && task->ExtraIsMax();
}

void UpgradeItemSupplementary::CheckMax(bool needAnim) {
    const bool wasShown = maxShown_;
    UpgradeItemView::CheckMax(needAnim);
    if (maxShown_ && !wasShown)
        if (eng::Image* b = imgBelong.Get()) SetActive(b->node(), false);
}

std::unique_ptr<UpgradeItemView> MakeUpgradeItemView(eng::Node* row, UpgradeType type) {
    switch (type) {
        case UpgradeType::Home:
            return std::make_unique<UpgradeItemHome>(row, type);
        case UpgradeType::Exercise:
            return std::make_unique<UpgradeItemExercise>(row, type);
        case UpgradeType::Rank:
            return std::make_unique<UpgradeItemRank>(row, type);
        case UpgradeType::Battle:
            return std::make_unique<UpgradeItemBattle>(row, type);
        case UpgradeType::Supplementary:
            return std::make_unique<UpgradeItemSupplementary>(row, type);
    }
    // Reached only by a value outside the enum's named types; the caller then still gets a usable
    // row and never null.
    return std::make_unique<UpgradeItemHome>(row, type);
}
