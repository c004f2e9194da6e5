/*
 * Keeps the mark's visibility opposite to affordability, and touches the node only when that
 * changes.
 */
#include "game_windows/BuyButtonState.h"

#include "engine/ui/Widgets.h"

void BuyButtonState::Show(eng::Button* button, bool affordable) {
    if (!button) return;
    if (eng::Node* mark = button->node()->Find(SHORT_MARK))
        if (mark->activeSelf() == affordable) mark->SetActive(!affordable);
}
