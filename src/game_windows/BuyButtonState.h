#pragma once
// A buy button the player cannot afford is greyed and also carries a mark
// ("txtShort", a barred circle), so that colour is never the only sign.

namespace eng {
class Button;
}

namespace BuyButtonState {
inline constexpr const char* SHORT_MARK = "txtShort";
// Shows or hides the button's mark; a button without one is left as it is.
void Show(eng::Button* button, bool affordable);
}  // namespace BuyButtonState
