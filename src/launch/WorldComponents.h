#pragma once
// Makes the world asset's components (world/WorldComponents.h) known to the
// asset loader, with the fields the asset stores.

void RegisterWorldComponents();
