#pragma once
// Widget, text, sprite, placement and event helpers every window and view uses.

#include <ctime>
#include <string>
#include <string_view>

#include "core/BroadcastCallBack.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

class Util {
  public:
    Util() = delete;

    // The component T of the node at `path` under `node`; null, silently, when either is missing.
    template <class T>
    static T* GetChildControl(const eng::Node* node, std::string_view path) {
        if (!node) return nullptr;
        eng::Node* n = node->Find(path);
        return n ? n->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* AddMissingComponent(eng::Node* node) {
        return node ? node->GetOrAddComponent<T>() : nullptr;
    }
    template <class T>
    static T* AddMissingComponent(eng::Component* component) {
        return component ? AddMissingComponent<T>(component->node()) : nullptr;
    }

    // Translations and sprites are data, a layer above core: the three
    // setters that need them are defined with the data layer
    // (data/UtilSetters.cpp). Nothing in core calls them.

    // Shows the translation of `key` and keeps it translated (through LangProxy).
    static void SetText(eng::Text* text, std::string_view key);
    // "{0}-{1}-{2}": year, month and day without leading zeros.
    static void SetText(eng::Text* text, const std::tm& date);
    static void SetTextFormat(eng::Text* text, std::string_view key, const ObjArray& args);

    // Sprite "Atlas/<atlasName>/<spriteName>"; a missing one logs and leaves the image empty.
    static void SetSprite(eng::Image* image, std::string_view spriteName,
                          std::string_view atlasName, bool setNative);

    // Changes the node's active state only when it differs.
    static void SetExpandActive(eng::Node* node, bool isActive);
    static void SetPosX(eng::Node* node, float x);
    static void SetPosY(eng::Node* node, float y);
    static void SetPosZ(eng::Node* node, float z);
    static void SetRotX(eng::Node* node, float x);
    static void SetRotY(eng::Node* node, float y);
    static void SetRotZ(eng::Node* node, float z);
    static void SetScale(eng::Node* node, float s);
    static void SetAlpha(eng::Graphic* graphic, float alpha);
    static void SetRGB(eng::Graphic* graphic, const glm::vec3& rgb);

    using PointerListener = std::function<void(eng::PointerEventData&)>;
    // Adds to the first entry of that kind (or a new one); returns the key to remove it by.
    static const void* AddListener(eng::EventTrigger* trigger, eng::EventTriggerType kind,
                                   PointerListener listener, const void* key = nullptr);
    template <auto Method, class T>
    static void AddListener(eng::EventTrigger* trigger, eng::EventTriggerType kind, T* obj) {
        if (!trigger) return;
        Entry(trigger, kind).callback.template AddListener<Method>(obj);
    }
    static void RemoveListener(eng::EventTrigger* trigger, eng::EventTriggerType kind,
                               const void* key);
    template <auto Method, class T>
    static void RemoveListener(eng::EventTrigger* trigger, eng::EventTriggerType kind, T* obj) {
        if (!trigger) return;
        if (auto* e = trigger->Find(kind)) e->callback.template RemoveListener<Method>(obj);
    }

    // A number as the game writes it (en-US). On failure: value 0, the text
    // followed by " Error:" and the reason at error level, and false.
    static bool TryDoubleParse(std::string_view text, double& value);

  private:
    static eng::EventTrigger::Entry& Entry(eng::EventTrigger* trigger, eng::EventTriggerType kind);
};
