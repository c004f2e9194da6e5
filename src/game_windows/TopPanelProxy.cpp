#include "game_windows/TopPanelProxy.h"

#include "core/Util.h"

TopPanelProxy::TopPanelProxy(eng::Node* itemGO) : ItemGO(itemGO), Trans(itemGO) {
    tipPanelProxy = std::make_unique<TipPanelProxy>(itemGO ? itemGO->Find(TIP_PATH) : nullptr);
    timePanelProxy = std::make_unique<TimePanelProxy>(itemGO ? itemGO->Find(TIME_PATH) : nullptr);
}

void TopPanelProxy::OnOpen() {
    tipPanelProxy->SetData();
    timePanelProxy->SetData();
}

void TopPanelProxy::OnClose() {
    tipPanelProxy->ClearData();
    timePanelProxy->ClearData();
}

void TopPanelProxy::Update() {
    timePanelProxy->Update();
}

void TopPanelProxy::ShowBtn(bool isShow) {
    Util::SetExpandActive(ItemGO.Get(), isShow);
}
