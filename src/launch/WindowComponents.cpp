/*
 * Describes the window framework's components to the registry: the fields an asset may set and how
 * each is read and written. The enum fields of WindowInfo use a reader and a writer built from the
 * same name table, in which a name's position is the enum's value. The notice window also has its
 * controls declared by path and type.
 */
#include "launch/WindowComponents.h"

#include <array>
#include <string>

#include "engine/assets/AssetValues.h"
#include "engine/scene/ComponentRegistry.h"
#include "window_framework/KestovGraphicRaycaster.h"
#include "window_framework/KestovMsgTipWindow.h"
#include "window_framework/UIRootTwoD.h"
#include "window_framework/WindowControls.h"
#include "window_framework/WindowInfo.h"

namespace {
using json = nlohmann::json;

// Builds a reader that accepts a name from the table or its index. With four window types, "Tips"
// and 2 both store value 2, while an unknown name, 4, -1 or 2.0 fills error, returns false and
// leaves the field alone.
template <class E, size_t N>
eng::ComponentRegistry::FieldReader EnumReader(E WindowInfo::*m,
                                               const std::array<const char*, N>& names) {
    return [m, names](eng::Component& c, const json& v, std::string& error) {
        if (v.is_string())
            for (size_t i = 0; i < N; ++i)
                if (v.get<std::string>() == names[i]) {
                    // The cast is unchecked, so these readers belong only on WindowInfo's
                    // registration.
                    static_cast<WindowInfo&>(c).*m = static_cast<E>(i);
                    return true;
                }
        // The upper bound is tested as size_t because int may truncate: where size_t has 64 bits,
        // 4294967297 can become 1 as an int but still fails here.
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<size_t>() < N) {
            static_cast<WindowInfo&>(c).*m = static_cast<E>(v.get<int>());
            return true;
        }
        error = "unknown value " + v.dump();
        return false;
    };
}

// The reverse of EnumReader. It writes the name even if the asset gave a number, and the value
// indexes the table directly, so it must be below N.
template <class E, size_t N>
eng::ComponentRegistry::FieldWriter EnumWriter(E WindowInfo::*m,
                                               const std::array<const char*, N>& names) {
    return [m, names](const eng::Component& c) {
        return json(names[static_cast<size_t>(static_cast<const WindowInfo&>(c).*m)]);
    };
}

}  // namespace

void RegisterWindowComponents() {
    auto& reg = eng::ComponentRegistry::Get();
    // The order must follow the enum's numbering, since position alone links a name to its value.
    static constexpr std::array<const char*, 4> kTypes = {"Normal", "Modal", "Tips", "System"};
    static constexpr std::array<const char*, 6> kAnims = {"None",  "Position",      "Scale",
                                                          "Alpha", "ScaleAndAlpha", "Custom"};
    reg.Register<WindowInfo>()
        .Custom("windowType", EnumReader(&WindowInfo::windowType, kTypes),
                EnumWriter(&WindowInfo::windowType, kTypes))
        .Custom("openAnimType", EnumReader(&WindowInfo::openAnimType, kAnims),
                EnumWriter(&WindowInfo::openAnimType, kAnims))
        .Custom("closeAnimType", EnumReader(&WindowInfo::closeAnimType, kAnims),
                EnumWriter(&WindowInfo::closeAnimType, kAnims))
        .Custom("animTime", eng::NumberField(&WindowInfo::animTime))
        .Member<WindowInfo>("closeOnEmpty", &WindowInfo::closeOnEmpty)
        .Member<WindowInfo>("mask", &WindowInfo::mask)
        .Custom("defaultPos", eng::VectorField(&WindowInfo::defaultPos))
        .Custom("openPos", eng::VectorField(&WindowInfo::openPos))
        .Member<WindowInfo>("group", &WindowInfo::group);
    reg.Register<UIRootTwoD>();
    reg.Register<KestovGraphicRaycaster>().Member<eng::GraphicRaycaster>(
        "ignoreReversedGraphics", &eng::GraphicRaycaster::ignoreReversedGraphics);
    reg.Register<KestovMsgTipWindow>();
    WindowControls::Declare(
        "KestovMsgTipWindow",
        {{"Root/imgBG/txtTitle", "Text"}, {"Root/imgBG", "Animator"}, {"Root/btnClose", "Button"}});
}
