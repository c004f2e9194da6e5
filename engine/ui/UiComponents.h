#pragma once
// Registers the UI widgets with the component registry so that assets can
// name them and their stored fields.

namespace eng {

void RegisterUiComponents();

}  // namespace eng
