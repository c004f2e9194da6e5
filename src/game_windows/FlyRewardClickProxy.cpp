/*
 * Marks the press as used, then reports it on the bus as a bonus tap.
 */
#include "game_windows/FlyRewardClickProxy.h"

#include "core/Send.h"

void FlyRewardClickProxy::OnPointerDown(eng::PointerEventData& e) {
    e.Use();
    Send::SendMsg(SendType::FlyRewardClick);
}
