#pragma once
// Lock state of a task as the upgrade list shows it.

enum class TaskState : int {
    None = 0,            // not evaluated yet
    Unlock = 1,          // owned (level 1 or more)
    Lock_CanUnlock = 2,  // locked, buyable now
    Lock_Show1 = 3,      // first locked preview
    Lock_Show2 = 4,      // second locked preview
    Lock_CantShow = 5,   // locked, hidden
};

// Outcome of an item unlock attempt; kept for the shop's vocabulary.
enum class UnLockItemResult : int {
    Unlocked = 0,
    Fail = 1,
    Success = 2,
};
