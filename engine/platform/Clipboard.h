#pragma once
// The system clipboard, where there is one: only while a window is open
// (headless runs and tests have none, and every call is a no-op there).

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// False when there is no clipboard or it refused the text.
bool SetClipboardText(std::string_view text);
// nullopt when there is no clipboard or it holds no text.
std::optional<std::string> ClipboardText();

}  // namespace eng
