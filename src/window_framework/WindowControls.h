#pragma once
// The node paths each window's code looks up, with the widget it expects
// there. Windows declare them next to their registration; the content check
// loads every declared window asset and reports paths that are missing or
// carry the wrong widget.

#include <map>
#include <string>
#include <vector>

struct ControlPath {
    std::string path;
    std::string type;  // component type name; empty: any node
};

class WindowControls {
  public:
    static void Declare(const std::string& window, std::vector<ControlPath> paths);
    static const std::map<std::string, std::vector<ControlPath>>& All();
    // One line per problem, "ui/Win_X: Root/btnClose: no Button". Registers
    // the engine's components and makes an engine when none is running; the
    // window types must be registered (RegisterGameComponents).
    static std::vector<std::string> CheckAll();
};
