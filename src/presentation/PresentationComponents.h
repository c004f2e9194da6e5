#pragma once
// The characters' components (movement, looks, eyes, sweat, the training
// dummy, bone resets, spinning decorations, held props) made known to the
// asset loader, with their stored fields.
void RegisterPresentationComponents();
