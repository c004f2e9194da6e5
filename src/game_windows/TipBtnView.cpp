/*
 * Puts one tip on a button and, on a tap, opens the window that suits its kind of gift. isShow
 * marks the button as taken from Show until OnClick, after which the panel may give it another
 * tip. The tip is only pointed to, never deleted here.
 */
#include "game_windows/TipBtnView.h"

#include <string>

#include "core/ToolMgr.h"
#include "core/Util.h"
#include "data/RefEnums.h"
#include "economy/TipGiftInfo.h"
#include "game_windows/GoldItemWindow.h"
#include "game_windows/TipGiftWindow.h"
#include "game_windows/TipPanelProxy.h"

TipBtnView::TipBtnView(eng::Node* node, TipPanelProxy* panel) : go(node), tipPanel(panel) {
    btnTip = Util::GetChildControl<eng::Button>(node, BTN_PATH);
    imgIcon = Util::GetChildControl<eng::Image>(node, ICON_PATH);
    if (eng::Button* b = btnTip.Get()) b->onClick.AddListener<&TipBtnView::OnClick>(this);
}

// The button's listener points at this view, so it has to go before the view does; the handle
// covers a button destroyed earlier.
TipBtnView::~TipBtnView() {
    if (eng::Button* b = btnTip.Get()) b->onClick.RemoveListener<&TipBtnView::OnClick>(this);
}

void TipBtnView::Show(TipInfo* info) {
    tipInfo = info;
    isShow = true;
    factoryID = 1;
    if (eng::Image* img = imgIcon.Get()) {
        const std::string icon = info ? info->GetIconStr(true, factoryID) : std::string();
        const std::string path = std::string("Atlas/") + ATLAS + "/" + icon;
        // The sprite is set only if the full atlas path differs from the one on show, so a reused
        // button with the same icon skips the work.
        if (!img->hasSprite() || img->spriteName != path) Util::SetSprite(img, icon, ATLAS, false);
    }
    if (eng::Node* n = go.Get()) {
        // A reused button moves behind its siblings, so it takes its place as the newest tip and
        // not where it stood before.
        n->SetAsLastSibling();
        n->SetActive(true);
        // A small hop, so that a new gift catches the eye.
        Util::SetScale(n, 1.0f);
        ToolMgr::Spring(n, 1.15f);
    }
}

void TipBtnView::OnClick() {
    if (!isShow) return;
    TipInfo* info = tipInfo;
    if (info && info->tipType == TipType::Gift) {
        // A failed cast gives the type None, so gift is not null in either branch that opens a
        // window.
        auto* gift = dynamic_cast<TipGiftInfo*>(info);
        const TipGiftType type = gift ? gift->giftType() : TipGiftType::None;
        if (type == TipGiftType::GoldProduct) {
            if (GoldItemWindow* w = GoldItemWindow::Instance()) w->OpenWindow(gift, factoryID);
        } else if (type == TipGiftType::Cash) {
            if (TipGiftWindow* w = TipGiftWindow::Instance()) w->OpenWindow(gift);
        }
    }
    // The state is cleared before RefreshHeight, because the panel counts the buttons whose isShow
    // is set.
    tipInfo = nullptr;
    isShow = false;
    if (tipPanel) tipPanel->RefreshHeight();
    if (eng::Node* n = go.Get()) n->SetActive(false);
}
