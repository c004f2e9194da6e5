#pragma once
// Keeps a text widget in the current language: remembers the key it shows
// (and the format arguments, if any) and shows it again on every LangChange.
// A key preset in the UI asset ("key") or the widget's own text is used when
// no code has set the text.

#include <optional>
#include <string>
#include <string_view>

#include "core/Send.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class LangProxy : public eng::Component {
    ENG_COMPONENT(LangProxy)

    LangProxy() = default;
    LangProxy(const LangProxy& o)
        : eng::Component(o),
          key(o.key),
          langKey(o.langKey),
          langValue(o.langValue),
          isDynamic(o.isDynamic) {}

    std::string key;
    std::string langKey;
    std::optional<ObjArray> langValue;  // format arguments, when the text is formatted
    bool isDynamic = false;             // code sets the text
    eng::Handle<eng::Text> txt;

    void OnLangChange(ObjArray& objs);

    // The translated text setters: make sure the widget has a proxy, record
    // the key (and arguments) in it, show the translation. Nothing happens for
    // a missing widget. A plain SetText drops earlier arguments, so a language
    // change shows the same text again.
    static void SetText(eng::Text* widget, std::string_view key);
    static void SetTextFormat(eng::Text* widget, std::string_view key, const ObjArray& args);

    // Makes the type and its asset fields ("key") known to the prefab loader.
    static void RegisterComponent();

  protected:
    void Awake() override;
    // The bus keeps a plain pointer: a destroyed proxy must leave it.
    void OnDestroy() override;

  private:
    void Apply();
    MsgConnections msgs_;
};
