#pragma once
// The presentation components made known to the asset loader: the effects
// (and every button's press squash), the touch area, and the characters'
// movement, looks, eyes, sweat, training dummy, bone resets, spinning
// decorations and held props.
void RegisterPresentationComponents();
