#pragma once
// Typed access to a window: T::Instance() creates the window (hidden) on first use.

#include <string>

#include "window_framework/WindowMgr.h"

template <class T>
class BaseWindowWrapper : public BaseWindow {
  public:
    static T* Instance() {
        if (!instance_)
            instance_ =
                dynamic_cast<T*>(WindowMgr::Instance().GetWindow(std::string(T::StaticTypeName())));
        return instance_.Get();
    }

  protected:
    static inline eng::Handle<T> instance_;
};
