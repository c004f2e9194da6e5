#pragma once
// Lazily created single instances: Singleton<T> for plain objects,
// SingletonMonoBehavior<T> for components that live on a scene node.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

// Marks singletons. Also remembers every plain singleton created so that a
// test can drop them all and boot the game again in the same process.
class ISingleton {
  public:
    ISingleton() {}
    virtual ~ISingleton() = default;

    // Deletes every plain singleton, newest first. For tests, and for the game's
    // fresh start after an import (with the engine already gone).
    static void ResetAll();

  protected:
    static void Track(std::function<void()> reset);
};

template <class T>
class Singleton : public ISingleton {
  public:
    static T& Instance() {
        if (!_instance) {
            _instance = new T();
            Track([] {
                delete _instance;
                _instance = nullptr;
            });
        }
        return *_instance;
    }
    static bool HasInstance() { return _instance != nullptr; }

  protected:
    static inline T* _instance = nullptr;
};

template <class T>
class SingletonMonoBehavior : public eng::Component {
  public:
    // Finds the first active T in the loaded scenes, else makes a node named
    // after the class holding a new T.
    static T& Instance() {
        T* p = _Instance.Get();
        if (!p) {
            auto& scenes = eng::Engine::Get().scenes();
            p = scenes.FindFirstObjectOfType<T>();
            if (!p) {
                eng::Node* n = scenes.active().CreateRoot(std::string(T::StaticTypeName()));
                p = n->AddComponent<T>();
            }
            _Instance = p;
        }
        return *p;
    }
    static bool HasInstance() { return static_cast<bool>(_Instance); }

  protected:
    // A second component of the same type destroys itself and its node.
    void Awake() override {
        if (&Instance() != static_cast<T*>(this)) {
            eng::Node* n = node();
            eng::Destroy(this);
            eng::Destroy(n);
            eng::Log::Warning("has instance destory " + std::string(T::StaticTypeName()));
        }
    }

    static inline eng::Handle<T> _Instance;
};
