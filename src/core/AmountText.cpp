#include "core/AmountText.h"

#include "core/ToolMgr.h"
#include "engine/scene/Node.h"

void AmountText::Awake() {
    msgs_.Add<&AmountText::OnNotationChange>(SendType::NumberNotationChange, this);
    // Shown for the first time: in the notation of now.
    Apply();
}

void AmountText::Set(eng::Text* widget, double amount, std::string_view prefix,
                     std::string_view suffix) {
    if (!widget || !widget->IsAlive()) return;
    AmountText* a = widget->node()->GetOrAddComponent<AmountText>();
    a->amount = amount;
    a->prefix = std::string(prefix);
    a->suffix = std::string(suffix);
    a->written_.reset();
    a->Apply();
}

std::string AmountText::Written() const {
    return prefix + ToolMgr::Instance().ACNum(amount, false, 3) + suffix;
}

void AmountText::OnNotationChange(ObjArray&) {
    Apply();
}

void AmountText::Apply() {
    eng::Text* t = node()->GetComponent<eng::Text>();
    if (!t) return;
    // A widget that code has since given other words ("MAX") keeps them.
    if (written_ && t->text() != *written_) return;
    written_ = Written();
    t->SetText(*written_);
}
