#pragma once
// Keeps an amount on a text widget in the player's number notation: remembers
// the amount (and the text around it) and writes it again when the notation
// changes, as LangProxy does for the language.

#include <optional>
#include <string>
#include <string_view>

#include "core/Send.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class AmountText : public eng::Component {
    ENG_COMPONENT(AmountText)

    AmountText() = default;
    AmountText(const AmountText& o)
        : eng::Component(o), amount(o.amount), prefix(o.prefix), suffix(o.suffix) {}

    double amount = 0.0;
    std::string prefix;  // "$", "+$"
    std::string suffix;  // "/s"

    // prefix + ACNum(amount) + suffix on the widget, kept in the notation.
    // Nothing happens for a missing widget.
    static void Set(eng::Text* widget, double amount, std::string_view prefix = "",
                    std::string_view suffix = "");
    // The text the widget shows for its amount now.
    std::string Written() const;

    void OnNotationChange(ObjArray& objs);

  protected:
    void Awake() override;
    // The bus keeps a plain pointer: a destroyed widget must leave it.
    void OnDestroy() override { msgs_.Clear(); }

  private:
    void Apply();
    std::optional<std::string> written_;  // what this component last wrote
    MsgConnections msgs_;
};
