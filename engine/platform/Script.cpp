/*
 * Turns a script text into a time-ordered list of actions, then plays them as pointer events, one
 * small step per frame. ParseScript splits each line into tokens, checks them and appends one
 * ScriptAction. ScriptPlayer::Step looks at the action at next_, waits for its time, pushes the
 * press, and on later calls pushes the moves and the release before going on. Because only the
 * front action is looked at, the list must be sorted by time, which the parser enforces. The
 * text-file requests, the quit flag and finishedAt_ are left for the caller to collect between
 * steps.
 */
#include "engine/platform/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Chars.h"
#include "engine/log/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// Seconds from a tap's scheduled time to its release: a tap at 1.0 lets go on the first later
// frame at or after 1.05.
constexpr double kTapHold = 0.05;
constexpr int kMinDragFrames = 6;

// Splits on spaces and tabs. A quote at the start of a token keeps blanks inside it and may give
// an empty token; an unclosed one runs to the end of the line. There are no escapes, and a quote
// in mid-token is an ordinary character.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) end = line.size();
            out.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
            out.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

// The whole token must be a finite number: "5s" fails on the leftover letter, and infinity or NaN
// is refused. ParseScript also uses this failure to tell a path from a coordinate.
bool Number(const std::string& s, double& v) {
    auto r = eng::FromChars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

}  // namespace

// Stops at the first bad line, leaving the actions of the lines before it in `out`.
std::optional<std::string> ParseScript(std::string_view text, std::vector<ScriptAction>& out) {
    int lineNo = 0;
    size_t pos = 0;
    // `<=` lets an empty text, or the empty piece after a final newline, count as one blank line;
    // `pos` then passes the end and the loop stops.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // The cut comes before the split into tokens, so '#' ends the line even within quotes.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto t = Tokens(line);
        // Windows line endings: '\r' does not separate tokens, so it stands alone after a trailing
        // blank or sticks to the last token.
        if (!t.empty() && t.back() == "\r") t.pop_back();
        if (!t.empty() && !t.back().empty() && t.back().back() == '\r') t.back().pop_back();
        if (t.empty()) continue;
        auto err = [&](const std::string& what) {
            return "line " + std::to_string(lineNo) + ": " + what;
        };
        ScriptAction a;
        a.line = lineNo;
        if (!Number(t[0], a.time) || a.time < 0)
            return err("a time in seconds comes first, not " + t[0]);
        if (t.size() < 2) return err("an action (tap, drag, texts or quit) follows the time");
        std::vector<double> nums;
        size_t first = 2;
        const std::string& verb = t[1];
        double probe = 0;
        // A third token that is not a number is a path, so a node or file with a purely numeric
        // name would be read as a coordinate.
        bool byPath = t.size() > 2 && !Number(t[2], probe);
        if (byPath) {
            a.path = t[2];
            first = 3;
        }
        for (size_t i = first; i < t.size(); ++i) {
            double v;
            if (!Number(t[i], v)) return err("not a number: " + t[i]);
            nums.push_back(v);
        }
        if (verb == "tap") {
            a.kind = ScriptAction::Kind::Tap;
            if (byPath ? !nums.empty() : nums.size() != 2)
                return err("tap wants X Y or a node path");
            if (!byPath) a.from = {float(nums[0]), float(nums[1])};
        } else if (verb == "drag") {
            a.kind = ScriptAction::Kind::Drag;
            // One number beyond the points is the duration: "375 1000 375 400 0.4" has five
            // numbers, pts is 4, so nums[4] = 0.4.
            size_t pts = byPath ? 2 : 4;
            if (nums.size() != pts && nums.size() != pts + 1)
                return err(byPath ? "drag PATH wants DX DY [SECONDS]"
                                  : "drag wants X0 Y0 X1 Y1 [SECONDS]");
            if (byPath) {
                a.to = {float(nums[0]), float(nums[1])};
            } else {
                a.from = {float(nums[0]), float(nums[1])};
                a.to = {float(nums[2]), float(nums[3])};
            }
            a.duration = nums.size() > pts ? nums[pts] : 0.3;
            if (a.duration < 0) return err("a drag cannot take negative time");
        } else if (verb == "texts") {
            a.kind = ScriptAction::Kind::Texts;
            if (!byPath || !nums.empty()) return err("texts wants one file name");
        } else if (verb == "quit") {
            a.kind = ScriptAction::Kind::Quit;
            if (t.size() != 2) return err("quit takes nothing more");
        } else {
            return err("unknown action " + verb + " (tap, drag, texts or quit)");
        }
        // Equal times are allowed and run in the order written.
        if (!out.empty() && a.time < out.back().time) return err("times must not go backwards");
        out.push_back(std::move(a));
        if (nl == text.size()) break;
    }
    return std::nullopt;
}

// A press ends the call, and so does a release, so two presses never share a frame. Texts actions
// and unresolved paths fall through to the next due action at once.
void ScriptPlayer::Step(double time, glm::vec2 screen, InputQueue& input, const Resolver& resolve) {
    // The canvases' mapping: the design area fitted whole and centred; design
    // coordinates count from the canvas's top-left corner.
    const float scale = ui::FitScale(screen);
    const glm::vec2 canvas = ui::FitCanvasSize(screen);
    const glm::vec2 origin = screen * 0.5f - canvas * scale * 0.5f;
    auto toScreen = [&](glm::vec2 design) { return origin + design * scale; };
    while (true) {
        if (!active_) {
            if (next_ >= actions_.size() || actions_[next_].time > time) return;
            const ScriptAction& a = actions_[next_];
            if (a.kind == ScriptAction::Kind::Texts) {
                textsDue_.push_back(a.path);
                ++next_;
                finishedAt_ = time;
                continue;
            }
            if (a.kind == ScriptAction::Kind::Quit) {
                quit_ = true;
                ++next_;
                finishedAt_ = time;
                return;
            }
            glm::vec2 p = toScreen(a.from);
            if (!a.path.empty()) {
                // The path is looked up at the moment of the press, so it finds nodes created
                // while the script runs. A miss, or an empty resolver, is logged and skips just
                // this action.
                auto hit = resolve ? resolve(a.path) : std::nullopt;
                if (!hit) {
                    Log::Error("Script line " + std::to_string(a.line) + ": no visible node at " +
                               a.path);
                    ++next_;
                    finishedAt_ = time;
                    continue;
                }
                p = *hit;
            }
            // Both ends are fixed in pixels here; a resize during the drag does not move them. An
            // offset is scaled but not shifted by the origin: -600 at scale 0.5 is 300 pixels up
            // from the node's centre.
            start_ = p;
            end_ = a.kind == ScriptAction::Kind::Drag
                       ? (a.path.empty() ? toScreen(a.to) : p + a.to * scale)
                       : p;
            input.Push({PointerPhase::Down, InputQueue::kMouseId, start_});
            active_ = true;
            framesIn_ = 0;
            return;
        }
        // next_ still names the running action, as it moves on only at the release.
        const ScriptAction& a = actions_[next_];
        ++framesIn_;
        double hold = a.kind == ScriptAction::Kind::Tap ? kTapHold : a.duration;
        // Counted from the scheduled time, not from the actual press, so a late start catches up.
        // The floor of 1e-6 avoids dividing by a zero duration.
        double t = (time - a.time) / std::max(hold, 1e-6);
        // Slow frames (start-up, a loaded machine) must not squash a drag into
        // one jump: it always moves over a few frames.
        if (a.kind == ScriptAction::Kind::Drag) t = std::min(t, double(framesIn_) / kMinDragFrames);
        if (a.kind == ScriptAction::Kind::Drag) {
            float k = float(std::clamp(t, 0.0, 1.0));
            input.Push({PointerPhase::Move, InputQueue::kMouseId, start_ + (end_ - start_) * k});
        }
        // At least one frame between press and release, whatever the clock says.
        if (t >= 1.0) {
            input.Push({PointerPhase::Up, InputQueue::kMouseId, end_});
            active_ = false;
            ++next_;
            finishedAt_ = time;
        }
        return;
    }
}

}  // namespace eng
