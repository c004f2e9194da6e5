#pragma once
// Registers the window framework's components for assets (the UI root, window
// settings, the hit tester and the notice window).

void RegisterWindowComponents();
