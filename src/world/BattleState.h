/*
 * Phases of a battle; BattleMgr begins in Wait and StartBattle enters Game.
 */
#pragma once

enum class BattleState : int {
    Wait = 0,
    Game = 1,
    Pause = 2,
    WaitRevive = 3,
    GameOver = 4,
};
