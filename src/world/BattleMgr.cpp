/*
 * Starts the battle in the player manager first, then enters Game.
 */
#include "world/BattleMgr.h"

#include "economy/PlayerMgr.h"

void BattleMgr::StartBattle() {
    PlayerMgr::Instance().StartBattle();
    state = BattleState::Game;
}
