#pragma once
// Registers every engine component type with the component registry. Each
// engine module adds its own Register...Components() call here.

namespace eng {

void RegisterEngineComponents();

}  // namespace eng
