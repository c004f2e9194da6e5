#pragma once
// Makes the effect components loadable from assets and gives every button
// of the game its press squash.

void RegisterPresentationComponents();
