#pragma once
// The tool singleton: stateless helpers shared by every window and view.
// Colours are glm::vec4 with r, g, b, a in 0..1 (the UI's colour type).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/anim/Physics.h"
#include "engine/scene/Node.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
class Camera;
class Image;
class RectTransform;
class Text;
}  // namespace eng

// How amounts of a thousand and more are written: with the unit suffixes of
// the units table (1.50K), in scientific form (1.50e3), or in engineering
// form, powers of a thousand (12.3e6). A player setting.
enum class NumberNotation : int { Suffix = 0, Scientific = 1, Engineering = 2 };

class ToolMgr : public Singleton<ToolMgr> {
  public:
    // ---- amounts, times and colours as the player sees them

    // Set by the settings (stored there); every ACNum follows it.
    NumberNotation notation = NumberNotation::Suffix;
    // Set by the settings: camera flights become cuts, window animations
    // fades, and nothing shakes. Read where each motion starts.
    bool reducedMotion = false;

    // Every displayed amount: at most `unitCount` integer digits, then a unit
    // suffix from the units table (1.50K, 12.34M). Amounts below the limit,
    // negative ones included, are written in full. In scientific notation the
    // same amounts read "1.50e3", "12.34e6" never: one integer digit, two cut
    // decimals (".00" dropped), the power of ten.
    std::string ACNum(double num, bool getFloat = false, int unitCount = 3) const;
    // ACNum in the given notation, whatever the player chose (samples in the settings).
    std::string ACNumAs(NumberNotation as, double num) const;
    // The scientific form of an amount at or above the limit.
    static std::string Scientific(double num);
    // The engineering form: the power of ten a multiple of three, three cut
    // significant digits ("1.23e6", "12.3e6", "123e6"), a fraction of zeros dropped.
    static std::string Engineering(double num);
    // Suffix for `Units` steps of one thousand; "" outside the table.
    std::string GetUnit(int Units) const;
    static std::string_view UnitOf(int Units);
    // The units table is reference data, a layer above: it plugs its reader
    // in here when it loads (RefUnits::PlugIntoToolMgr). `count` gives its
    // rows; `part` the suffix of row `id`, null (logged by the table) when
    // missing. Unplugged, amounts have no suffix.
    struct UnitTable {
        std::size_t (*count)();
        const std::string* (*part)(int id);
    };
    static inline UnitTable unitTable{};
    // Earlier amount format (rounded, trailing zeros dropped).
    std::string ACNum_Old(double num, bool getFloat = false, int unitCount = 3) const;
    // "mm:ss" count-down; minutes do not wrap into hours.
    std::string GetTimeDesc(float _second, bool containZero = true) const;
    // Two-digit counter: 7 -> "07", 12 -> "12".
    std::string CountChange(int count) const;
    // CountChange of a uniform draw from [start, end].
    std::string GenerateRandomNumber(int start, int end) const;
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or "#RGBA"; transparent black (and an
    // error line) for anything else.
    glm::vec4 HexToColor(std::string_view hex) const;
    // "RRGGBB", upper case, alpha ignored.
    std::string ColorToHex(const glm::vec4& color) const;
    // Display name of a device-language code.
    std::string GetLangDesc(int code) const;
    std::int64_t Lerp(std::int64_t a, std::int64_t b, float t) const;
    int Lerp(int a, int b, float t) const;

    // ---- random picks, delays, searches and geometry (stateless)

    static inline const glm::vec2 windowScale{750.0f, 1334.0f};
    // UI height in design units for the current screen: the design area is
    // fitted whole, so 750 / width * height on a portrait screen and 1334 on
    // one wider than the design's aspect.
    static float curWindowScaleY();
    // The drawable size in pixels (eng::Screen).
    static glm::vec2 ScreenSize();

    static int Range(int min, int max);  // [min, max)
    static int RangeWithMax(int min, int max) { return Range(min, max + 1); }
    static bool RangeBool() { return Range(0, 2) > 0; }
    static int RangeWithTwo(int min1, int max1, int min2, int max2);
    static bool RangeTrueOrFalse();
    // [list[0], list[1]] inclusive; one element: itself; empty: 0 with an error line.
    static int RandomRange(const std::vector<int>& list);
    template <class T>
    static std::optional<T> RandomAndRemove(std::vector<T>& list) {
        if (list.empty()) {
            eng::Log::Error("getrandom list is null");
            return std::nullopt;
        }
        const int i = Range(0, static_cast<int>(list.size()));
        T picked = std::move(list[i]);
        list.erase(list.begin() + i);
        return picked;
    }
    // Each element wins with probability weight / sum; none when every weight is 0.
    template <class T>
    static std::optional<T> RandomWithWeight(const std::vector<T>& list,
                                             const std::vector<int>& weights) {
        if (list.empty()) {
            eng::Log::Error("getrandom list is null");
            return std::nullopt;
        }
        if (list.size() == 1) return list[0];
        if (list.size() != weights.size()) {
            eng::Log::Error("list and weight count is unique");
            return list[0];
        }
        long long sum = 0;
        for (int w : weights) sum += w;
        if (sum <= 0) return std::nullopt;
        const long long r = RandomBelow(sum);
        long long run = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            run += weights[i];
            if (run > r) return list[i];
        }
        return std::nullopt;
    }

    // Calls back after `delayTime` seconds of game time (on the shared routine runner).
    // `use`: Presentation when the call only tidies what is drawn.
    static void DelayCallBack(std::function<void()> callBack, float delayTime,
                              eng::RoutineUse use = eng::RoutineUse::Game);
    // Calls `action` after `time` seconds; kill the returned tween to cancel.
    static eng::Tween Timer(float time, std::function<void()> action);
    // Uniform scale to `Scale` in 0.1 s and back to 1 in 0.1 s.
    static eng::Sequence Spring(eng::Node* node, float Scale);

    static std::vector<eng::Node*> FindAllChild(eng::Node* node);
    static std::vector<eng::Node*> FindAllFirstChild(eng::Node* node);
    static glm::vec3 GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle,
                               bool yAxis);

    static float SignedAngleBetween(const glm::vec3& a, const glm::vec3& b, const glm::vec3& n);
    static std::vector<glm::vec3> Bezier(const glm::vec3& start, const glm::vec3& mid,
                                         const glm::vec3& end, int vertexCount);
    static glm::vec3 GetPoint(const glm::vec3& start, const glm::vec3& mid, const glm::vec3& end,
                              float t);
    static std::vector<glm::vec2> GetCirclePoint(float cx, float cy, float r, int count);
    // Where the line from oriPos along direction reaches height goalY.
    static glm::vec3 TruncatedLines(const glm::vec3& oriPos, const glm::vec3& direction,
                                    float goalY);
    static bool IsPointInsideQuad(const glm::vec3& p, const glm::vec3& p1, const glm::vec3& p2,
                                  const glm::vec3& p3, const glm::vec3& p4);
    static bool IsPointInsideQuad(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b,
                                  const glm::vec2& c, const glm::vec2& d);
    static bool IsSameSide(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                           const glm::vec3& p);
    static float CrossProduct(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p);
    static glm::vec3 FindClosestPoint(const glm::vec3& p, const glm::vec3& p1, const glm::vec3& p2,
                                      const glm::vec3& p3, const glm::vec3& p4);
    static glm::vec3 GetClosestPointOnLineSegment(const glm::vec3& p, const glm::vec3& a,
                                                  const glm::vec3& b);
    static void ShowRate();

    // Name of the clip playing on the controller's first layer, "" when none.
    static std::string GetCurAniName(const eng::Animator* controller);
    // Count-downs, amounts and fills that run from start to target with a flash ease.
    static eng::Tween Timer_Text(float start, float target, float time, eng::Text* text,
                                 std::function<void()> action);
    static eng::Tween Timer_Count(double start, double target, float time, eng::Text* text,
                                  std::function<void()> action);
    static eng::Tween Timer_Image(float start, float target, float time, eng::Image* image,
                                  std::function<void()> action);

    // Screen pixels (origin top-left, as the event system counts) to UI design
    // coordinates centred on the screen, y up.
    static glm::vec2 ScreenToUI(const glm::vec2& screen);
    static glm::vec2 UIToScreen(const glm::vec2& ui);
    static glm::vec2 WorldPosToUI(const eng::Camera& camera, const glm::vec3& world);
    // Two UI rectangles (world position +- half size) overlap; touching edges do not count.
    static bool IsRectTransformOverlap(const eng::RectTransform* a, const eng::RectTransform* b);
    // First collider hit by the screen ray within `distance` on `layer` (-1: any).
    static std::optional<eng::RaycastHit> RayToPoint(const eng::Camera& camera,
                                                     const glm::vec2& screen, float distance,
                                                     int layer);
    // A UI element lies under the screen point.
    static bool IsPointUI(const glm::vec2& screen);
    static bool ScenePosOnUI(const eng::Camera& camera, const glm::vec3& world);
    static glm::vec3 GetCameraDir(const eng::Camera& camera, const glm::vec2& screen);
    static bool IsCameraVisible(const eng::Camera& camera, const glm::vec3& world);

  private:
    static long long RandomBelow(long long n);
};
