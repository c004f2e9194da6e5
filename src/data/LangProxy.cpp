/*
 * Shows translated text and shows it again when the language changes. Awake or one of the static
 * setters leaves a key, and sometimes format arguments, in the proxy; on LangChange the handler
 * looks that key up again through Apply and rewrites the widget. The subscription made in Awake
 * lasts until OnDestroy clears it.
 */
#include "data/LangProxy.h"

#include "core/Send.h"
#include "data/RefLanguage.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

void LangProxy::Awake() {
    txt = eng::Handle<eng::Text>(node()->GetComponent<eng::Text>());
    if (!txt) return;  // inert without a text widget
    if (!isDynamic) {
        // The widget's text serves as the key here, so it is saved before Apply writes the
        // translation over it.
        langKey = !key.empty() ? key : txt->text();
        Apply();
    }
    // Dynamic proxies skip the first lookup above but still subscribe, so their recorded key
    // follows a language change.
    msgs_.Add<&LangProxy::OnLangChange>(SendType::LangChange, this);
}

void LangProxy::OnDestroy() {
    msgs_.Clear();
}

void LangProxy::OnLangChange(ObjArray&) {
    Apply();
}

void LangProxy::Apply() {
    eng::Text* t = txt.Get();
    if (!t) return;
    if (langValue)
        t->SetText(RefLanguage::GetValueParam(langKey, *langValue));
    else
        t->SetText(RefLanguage::GetValue(langKey));
}

void LangProxy::SetText(eng::Text* widget, std::string_view key) {
    if (!widget || !widget->IsAlive()) return;
    LangProxy* p = widget->node()->GetOrAddComponent<LangProxy>();
    p->langKey = std::string(key);
    p->langValue.reset();
    p->isDynamic = true;
    widget->SetText(RefLanguage::GetValue(key));
}

void LangProxy::SetTextFormat(eng::Text* widget, std::string_view key, const ObjArray& args) {
    if (!widget || !widget->IsAlive()) return;
    LangProxy* p = widget->node()->GetOrAddComponent<LangProxy>();
    p->langKey = std::string(key);
    p->langValue = args;
    p->isDynamic = true;
    widget->SetText(RefLanguage::GetValueParam(key, args));
}

void LangProxy::RegisterComponent() {
    eng::ComponentRegistry::Get()
        .Register<LangProxy>()
        .Member<LangProxy>("key", &LangProxy::key)
        .Member<LangProxy>("isDynamic", &LangProxy::isDynamic);
}
