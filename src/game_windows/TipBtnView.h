#pragma once
// One button of the HUD's tip column: shows a tip's icon and, when tapped,
// opens that tip's reward window and leaves the column.

#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

class TipInfo;
class TipPanelProxy;

class TipBtnView {
  public:
    static constexpr const char* BTN_PATH = "BtnInformation";
    static constexpr const char* ICON_PATH = "BtnInformation/Image";
    static constexpr const char* ATLAS = "UI";

    TipBtnView(eng::Node* go, TipPanelProxy* panel);
    ~TipBtnView();
    TipBtnView(const TipBtnView&) = delete;
    TipBtnView& operator=(const TipBtnView&) = delete;

    eng::Handle<eng::Node> go;
    TipInfo* tipInfo = nullptr;
    bool isShow = false;
    eng::Handle<eng::Button> btnTip;
    eng::Handle<eng::Image> imgIcon;
    int factoryID = 0;
    TipPanelProxy* tipPanel = nullptr;

    void Show(TipInfo* info);
    void OnClick();
};
