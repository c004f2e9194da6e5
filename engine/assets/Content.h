#pragma once
// Where content lives and how an asset path becomes a file. Asset paths are
// relative, without extension, under content/ ("ui/Win_X" -> content/ui/Win_X.json);
// a path that could leave the folder is refused before anything is opened.

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace eng {

// The folder set by SetContentRoot, else $<variable> when the program named
// one and it is set, else the content/ folder beside the executable.
const std::string& ContentRoot();
// Tests and tools point the engine at another folder ("" restores the default).
void SetContentRoot(std::string root);
// The environment variable that moves the default folder; the program names
// it ("" for none).
void SetContentDirVariable(std::string variable);

// False for empty paths, absolute paths, backslashes, ".." or "." segments,
// empty segments and control characters.
bool IsSafeAssetPath(std::string_view assetPath);

// The text of content/<assetPath><extension>, or why it cannot be had (the
// file is never opened for an unsafe path).
Result<std::string> ReadContentText(std::string_view assetPath, std::string_view extension);

}  // namespace eng
