/*
 * Places a pooled mask node behind a window and hides it again when the window is done.
 */
#include "window_framework/MaskItemView.h"

#include "engine/ui/RectTransform.h"

MaskItemView::MaskItemView(eng::Node* itemGO) : itemGO_(itemGO) {}

void MaskItemView::SetData(eng::Node* winTR) {
    eng::Node* go = itemGO_.Get();
    if (!go || !winTR) return;
    go->SetLayer(winTR->layer());
    go->SetName("Mask");
    go->SetParent(winTR->parent(), false);
    const int i = winTR->GetSiblingIndex();
    go->SetSiblingIndex(i);
    // With the window at index 3, the mask takes 3 and the window goes to 4, in front of it.
    winTR->SetSiblingIndex(i + 1);
    state_ = UIMaskState::Use;
    go->SetActive(true);
}

void MaskItemView::ClearData() {
    state_ = UIMaskState::None;
    if (eng::Node* go = itemGO_.Get()) go->SetActive(false);
}
