#pragma once
// Base of the reward dialogs: a title, an icon, an accept and a decline button,
// and the tip being offered (recycled when the dialog closes).

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindow.h"
#include "window_framework/WindowControls.h"
#include "window_framework/WindowMgr.h"

class TipInfo;

template <class T>
class TipInfoWindow : public BaseWindow {
  public:
    TipInfoWindow() = default;
    TipInfoWindow(const TipInfoWindow& o) : BaseWindow(o) {}

    eng::Handle<eng::Button> btnClose;
    eng::Handle<eng::Button> btnOK;
    eng::Handle<eng::Text> txtTitle;
    eng::Handle<eng::Text> txtBtn;
    eng::Handle<eng::Image> imgIcon;
    TipInfo* tipInfo = nullptr;

    static T* Instance() {
        if (!instance_)
            instance_ =
                dynamic_cast<T*>(WindowMgr::Instance().GetWindow(std::string(T::StaticTypeName())));
        return instance_.Get();
    }

    // What InitCtrl looks up, for the concrete dialog's declaration.
    static std::vector<ControlPath> BaseControls() {
        return {{"Root/BG/btnClose", "Button"},
                {"Root/BG/btnOK", "Button"},
                {"Root/BG/title", "Text"},
                {"Root/BG/btnOK/Text", "Text"},
                {"Root/BG/icon", "Image"}};
    }

    virtual void OnCloseClick() {}
    virtual void OnOKClick() {}
    virtual void Refresh() {}

  protected:
    void InitCtrl() override {
        btnClose = Child<eng::Button>("Root/BG/btnClose");
        btnOK = Child<eng::Button>("Root/BG/btnOK");
        txtTitle = Child<eng::Text>("Root/BG/title");
        txtBtn = Child<eng::Text>("Root/BG/btnOK/Text");
        imgIcon = Child<eng::Image>("Root/BG/icon");
    }
    void OnPreOpen() override { Refresh(); }
    void InitMsg() override {
        if (eng::Button* b = btnClose.Get())
            b->onClick.AddListener<&TipInfoWindow::OnCloseClick>(this);
        if (eng::Button* b = btnOK.Get()) b->onClick.AddListener<&TipInfoWindow::OnOKClick>(this);
    }
    void ClearMsg() override {
        if (eng::Button* b = btnClose.Get())
            b->onClick.RemoveListener<&TipInfoWindow::OnCloseClick>(this);
        if (eng::Button* b = btnOK.Get())
            b->onClick.RemoveListener<&TipInfoWindow::OnOKClick>(this);
    }
    void OnPreClose() override {
        BaseWindow::OnPreClose();
        if (tipInfo) {
            // Dependent on T so that TipInfo is only needed where a dialog is made.
            static_cast<typename Dependent<T, TipInfo>::type*>(tipInfo)->Recycle();
            tipInfo = nullptr;
        }
    }

    template <class C>
    C* Child(std::string_view path) const {
        eng::Node* n = node()->Find(path);
        return n ? n->GetComponent<C>() : nullptr;
    }

    static inline eng::Handle<T> instance_;

  private:
    template <class, class I>
    struct Dependent {
        using type = I;
    };
};
