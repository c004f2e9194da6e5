/*
 * Shows one segment of a prize wheel: SetData turns it to its angle and fills in the reward,
 * SetSlice sizes its wedge for the number of segments, and Clear hides it. The two setters do not
 * depend on each other's order.
 */
#include "game_windows/SpinView.h"

#include <string>

#include "core/AmountText.h"
#include "core/Util.h"

SpinView::SpinView(eng::Node* itemGO)
    : ItemGO(itemGO),
      imgIcon(Util::GetChildControl<eng::Image>(itemGO, ICON_PATH)),
      txtCount(Util::GetChildControl<eng::Text>(itemGO, COUNT_PATH)) {}

void SpinView::SetData(const SpinInfo* info, float angle_) {
    // Only the pointer is kept, so the info has to live until the next SetData or Clear.
    spinInfo = info;
    angle = angle_;
    eng::Node* go = ItemGO.Get();
    if (!go) return;
    go->SetLocalEulerAngles({0.0f, 0.0f, angle});
    if (info && info->refSpin) {
        switch (info->refSpin->RewardType) {
            case RewardType::Coin:
                Util::SetSprite(imgIcon.Get(), "coin_02", "UI", false);
                AmountText::Set(txtCount.Get(), info->GetRewardValue());
                break;
            case RewardType::Diamond:
                Util::SetSprite(imgIcon.Get(), "diamond_11", "UI", false);
                // Diamonds are written as a whole number with the fraction cut off, 12.9 as "12",
                // while coins go through AmountText.
                if (eng::Text* t = txtCount.Get())
                    t->SetText(std::to_string(static_cast<long long>(info->GetRewardValue())));
                break;
            case RewardType::Item:
                break;
        }
    }
    Util::SetExpandActive(go, true);
}

void SpinView::SetSlice(int count) {
    eng::Node* go = ItemGO.Get();
    if (!go || count < 1) return;
    const float step = 360.0f / static_cast<float>(count);
    // One segment is the whole disc: nothing to divide.
    const float gap = count > 1 ? GAP : 0.0f;
    // The fill runs clockwise from the top; half a step back centres it on the axis.
    if (eng::Node* wedge = go->Find(WEDGE_PATH)) {
        // With 4 segments the step is 90 degrees: the wedge is turned by half of 90 less the gap
        // and filled to that width over 360. A single segment is turned by 180 and filled
        // completely.
        wedge->SetLocalEulerAngles({0.0f, 0.0f, (step - gap) * 0.5f});
        if (auto* img = wedge->GetComponent<eng::Image>())
            img->SetFillAmount((step - gap) / 360.0f);
    }
}

void SpinView::Clear() {
    spinInfo = nullptr;
    Util::SetExpandActive(ItemGO.Get(), false);
}
