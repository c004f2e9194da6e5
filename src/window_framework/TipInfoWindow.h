/*
 * Gives reward dialogs their common controls, button wiring and tip handling. Opening calls
 * Refresh and then connects the two buttons; closing disconnects them and recycles the tip. A tip
 * that Refresh is to show must therefore be in tipInfo before the dialog opens. A concrete dialog
 * passes itself as T and overrides Refresh and the click handlers, which do nothing here.
 */
#pragma once
// Base of the reward dialogs: a title, an icon, an accept and a decline button,
// and the tip being offered (recycled when the dialog closes).

#include <string>

#include "core/Util.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindow.h"
#include "window_framework/WindowControls.h"
#include "window_framework/WindowMgr.h"

// A forward declaration is enough: Recycle is called on a type that depends on the template, so
// Info has to be complete only where a dialog is instantiated.
class TipInfo;

// Info: the offered tip's type (the game's TipInfo; tests give their own).
template <class T, class Info = TipInfo>
class TipInfoWindow : public BaseWindow {
  public:
    TipInfoWindow() = default;
    TipInfoWindow(const TipInfoWindow& o) : BaseWindow(o) {}

    eng::Handle<eng::Button> btnClose;
    eng::Handle<eng::Button> btnOK;
    eng::Handle<eng::Text> txtTitle;
    eng::Handle<eng::Text> txtBtn;
    eng::Handle<eng::Image> imgIcon;
    Info* tipInfo = nullptr;

    static T* Instance() {
        if (!instance_)
            instance_ =
                dynamic_cast<T*>(WindowMgr::Instance().GetWindow(std::string(T::StaticTypeName())));
        return instance_.Get();
    }

    // What InitCtrl looks up, for the concrete dialog's declaration.
    static std::vector<ControlPath> BaseControls() {
        // Keep these paths in step with InitCtrl, or the content check tests nodes the dialog does
        // not use.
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
        btnClose = Util::GetChildControl<eng::Button>(node(), "Root/BG/btnClose");
        btnOK = Util::GetChildControl<eng::Button>(node(), "Root/BG/btnOK");
        txtTitle = Util::GetChildControl<eng::Text>(node(), "Root/BG/title");
        txtBtn = Util::GetChildControl<eng::Text>(node(), "Root/BG/btnOK/Text");
        imgIcon = Util::GetChildControl<eng::Image>(node(), "Root/BG/icon");
    }
    void OnPreOpen() override { Refresh(); }
    // The handlers are virtual, so the concrete dialog's overrides run.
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
            // Runs as the close begins, before any close animation; clearing the pointer
            // afterwards keeps a tip from being recycled twice.
            tipInfo->Recycle();
            tipInfo = nullptr;
        }
    }

    static inline eng::Handle<T> instance_;
};
