#pragma once
// The system clipboard, where there is one: only while a window is open
// (headless runs and tests have none, and every call is a no-op there). And
// in the browser, where files in the data folder are out of the player's
// reach, a download.

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// False when there is no clipboard or it refused the text.
bool SetClipboardText(std::string_view text);
// nullopt when there is no clipboard or it holds no text.
std::optional<std::string> ClipboardText();
// The browser saves `text` as the file `name` in the player's downloads;
// false elsewhere (the file is in the data folder already).
bool OfferDownload(std::string_view name, std::string_view text);

}  // namespace eng
