#pragma once
// Pointer scripts for end-to-end runs (--script FILE). One action a line,
// at a time in seconds of game time; '#' starts a comment:
//
//   0.5  tap  375 667                 a tap at design coordinates
//   1.0  tap  Canvas/Main/btnPlay     a tap on the centre of a node, by path
//   1.5  drag 375 1000 375 400 0.4    press, move, release over 0.4 s
//   2.0  drag Canvas/List 0 -600 0.5  from a node's centre by a design offset
//   2.5  texts /tmp/before.txt        the visible texts at that moment, as --dump-texts
//   3.0  quit
//
// Design coordinates are the 750 x 1334 UI design area, origin top-left,
// y down, mapped to the window like the canvases: fitted whole and centred
// (on a landscape window x = 0 is the left edge of the centred design area).

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class InputQueue;

struct ScriptAction {
    enum class Kind { Tap, Drag, Quit, Texts };
    Kind kind = Kind::Tap;
    double time = 0.0;
    std::string path;       // empty: use `from`; texts: the file
    glm::vec2 from{0.0f};   // design units
    glm::vec2 to{0.0f};     // drag: end point, or offset when `path` is set
    double duration = 0.3;  // drag
    int line = 0;
};

// Parses a whole script. On error returns "line N: what is wrong".
std::optional<std::string> ParseScript(std::string_view text, std::vector<ScriptAction>& out);

class ScriptPlayer {
  public:
    // Screen point (pixels, top-left origin) of a node's centre, or nothing.
    using Resolver = std::function<std::optional<glm::vec2>(std::string_view path)>;

    explicit ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}

    // Pushes the pointer events due at game time `time`. Call once a frame,
    // before the frame's input phase.
    void Step(double time, glm::vec2 screenSize, InputQueue& input, const Resolver& resolve);
    bool finished() const { return next_ >= actions_.size() && !active_; }
    bool quitRequested() const { return quit_; }
    // Files the visible texts are due in since the last call (texts actions).
    std::vector<std::string> TakeTextsDue() { return std::exchange(textsDue_, {}); }
    // Game time at which the last action ended.
    double finishedAt() const { return finishedAt_; }

  private:
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    bool active_ = false;
    int framesIn_ = 0;
    glm::vec2 start_{0.0f}, end_{0.0f};
    bool quit_ = false;
    double finishedAt_ = 0.0;
    std::vector<std::string> textsDue_;
};

}  // namespace eng
