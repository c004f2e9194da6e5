#pragma once
// Registers every component type the game's assets may name: the engine's
// and the game's own. Safe to call more than once. Each game module adds its
// Register...Components() call to the definition.

void RegisterGameComponents();
