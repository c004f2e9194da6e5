/*
 * Teaches the component registry how to read UI components from JSON and write them back, key by
 * key. RegisterUiComponents registers each type and attaches its keys, using small helpers that
 * build a reader and usually a writer for vectors, colours, enums and properties behind setters.
 * Those callbacks run later, on a Component reference that they cast to the type they were
 * registered for. A reader returns false with an error text when the value does not fit. Fields
 * whose change has side effects go through the component's setter; plain fields are written
 * directly.
 */
#include "engine/ui/UiComponents.h"

#include <array>
#include <string>

#include "engine/assets/AssetValues.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace eng {

namespace {
using json = nlohmann::json;
using Reg = ComponentRegistry::TypeInfo;

// An enum stored by name (or by its number).
template <class E, size_t N>
bool ReadEnum(const json& v, const std::array<const char*, N>& names, E& out, std::string& error) {
    // Takes either form: with kFitModes both 2 and "PreferredSize" give the third enumerator. The
    // range check keeps out numbers that have no name, because the writer in Enum uses the value
    // as an index into the same table.
    if (v.is_number_integer()) {
        const int i = v.get<int>();
        if (i >= 0 && static_cast<size_t>(i) < N) {
            out = static_cast<E>(i);
            return true;
        }
    } else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // The match is exact, including case, and the position found becomes the enum value. A
        // table must therefore list its names in enumerator order, starting at 0 and without gaps.
        for (size_t i = 0; i < N; ++i)
            if (s == names[i]) {
                out = static_cast<E>(i);
                return true;
            }
    }
    // Shared exit for numbers out of range, unknown names and other JSON types, including a
    // fractional number such as 1.0. The output is left untouched.
    error = "unknown value " + v.dump();
    return false;
}

template <class T, int N>
void Vec(Reg& r, const std::string& key, glm::vec<N, float> T::*m) {
    // Covers fields that can be assigned without telling the component; a value behind a setter
    // needs Vec2Prop or its own callbacks.
    r.Custom(key, VectorField(m));
}

template <class T>
void Color(Reg& r, const std::string& key, glm::vec4 T::*m) {
    r.Custom(key, ColorField(m));
}

template <class T, class E, size_t N>
void Enum(Reg& r, const std::string& key, E T::*m, const std::array<const char*, N>& names) {
    // Both callbacks capture the member pointer and the table by value. They outlive this call,
    // and many callers pass a temporary array, so a reference would dangle. The copied char
    // pointers stay valid because they point to string literals.
    r.Custom(
        key,
        [m, names](Component& c, const json& v, std::string& e) {
            return ReadEnum(v, names, static_cast<T&>(c).*m, e);
        },
        [m, names](const Component& c) {
            // Writes the name, not the number, so the output stays readable. The index is not
            // checked here: the field must hold a value that the table covers.
            return json(names[static_cast<size_t>(static_cast<const T&>(c).*m)]);
        });
}

// A vec2 property behind a setter.
template <class T>
void Vec2Prop(Reg& r, const std::string& key, glm::vec2 (T::*get)() const,
              void (T::*set)(glm::vec2)) {
    // Going through the setter matters for RectTransform: SetSizeDelta also recomputes the
    // rectangle, places the descendants and marks the layout, which a direct write to the field
    // would skip.
    r.Custom(
        key,
        [set](Component& c, const json& v, std::string& e) {
            glm::vec2 p;
            // Read into a local first, so a value that does not parse never reaches the setter.
            if (!ReadVector<2>(v, p, e)) return false;
            (static_cast<T&>(c).*set)(p);
            return true;
        },
        [get](const Component& c) { return WriteVector<2>((static_cast<const T&>(c).*get)()); });
}

// Order is row by row, three columns each, so the index is row * 3 + column: "LowerCenter" is 2 *
// 3 + 1 = 7. It must match TextAnchor and the numbering of LayoutGroup::childAlignment.
constexpr std::array<const char*, 9> kAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};
// In the order of ContentSizeFitter::FitMode, values 0 to 2.
constexpr std::array<const char*, 3> kFitModes = {"Unconstrained", "MinSize", "PreferredSize"};

// Adds the two keys that all layout groups share, padding and childAlignment. The casts go to the
// LayoutGroup base, so this may be used only for types derived from it.
void Padding(Reg& r) {
    r.Custom(
        "padding",
        [](Component& c, const json& v, std::string& e) {
            glm::vec4 p;  // left, right, top, bottom
            if (!ReadVector<4>(v, p, e)) return false;
            // The four numbers follow the member order of RectOffset: [10, 20, 5, 5] means left
            // 10, right 20, top 5, bottom 5, so 30 is taken from the width and 10 from the height.
            static_cast<LayoutGroup&>(c).padding = RectOffset{p.x, p.y, p.z, p.w};
            return true;
        },
        [](const Component& c) {
            const RectOffset& p = static_cast<const LayoutGroup&>(c).padding;
            return WriteVector<4>(glm::vec4(p.left, p.right, p.top, p.bottom));
        });
    r.Custom(
        "childAlignment",
        [](Component& c, const json& v, std::string& e) {
            // The name is read as a TextAnchor and stored as its number, because the field is a
            // plain int.
            TextAnchor a;
            if (!ReadEnum(v, kAnchors, a, e)) return false;
            static_cast<LayoutGroup&>(c).childAlignment = static_cast<int>(a);
            return true;
        },
        [](const Component& c) {
            // The stored int must lie within 0..8. Values that come in through the reader above
            // do; code that sets childAlignment directly has to keep to the range as well.
            return json(
                kAnchors[static_cast<size_t>(static_cast<const LayoutGroup&>(c).childAlignment)]);
        });
}

// Adds the keys common to Image and Text, which are reached through their Graphic base. The colour
// goes through SetColor, while raycastTarget is a plain field. Colours are written back as four
// numbers.
template <class T>
void GraphicFields(Reg& r) {
    r.Custom(
        "color",
        [](Component& c, const json& v, std::string& e) {
            glm::vec4 col;
            if (!ReadColor(v, col, e)) return false;
            static_cast<Graphic&>(c).SetColor(col);
            return true;
        },
        [](const Component& c) { return WriteVector<4>(static_cast<const Graphic&>(c).color()); });
    r.template Member<Graphic>("raycastTarget", &Graphic::raycastTarget);
}
}  // namespace

// Fills the shared registry, so the keys below can be used only after this has run. The braces
// give each block its own r, the record of the type just registered.
void RegisterUiComponents() {
    auto& reg = ComponentRegistry::Get();

    {
        auto& r = reg.Register<RectTransform>();
        // These keys can be applied in any order among themselves: setting an anchor or the pivot
        // keeps the stored offset and sizeDelta, and the node is placed again after each one.
        Vec2Prop<RectTransform>(r, "anchorMin", &RectTransform::anchorMin,
                                &RectTransform::SetAnchorMin);
        Vec2Prop<RectTransform>(r, "anchorMax", &RectTransform::anchorMax,
                                &RectTransform::SetAnchorMax);
        Vec2Prop<RectTransform>(r, "pivot", &RectTransform::pivot, &RectTransform::SetPivot);
        Vec2Prop<RectTransform>(r, "anchoredPosition", &RectTransform::anchoredPosition,
                                &RectTransform::SetAnchoredPosition);
        Vec2Prop<RectTransform>(r, "sizeDelta", &RectTransform::sizeDelta,
                                &RectTransform::SetSizeDelta);
        // Short spellings for hand-written assets.
        Vec2Prop<RectTransform>(r, "pos", &RectTransform::anchoredPosition,
                                &RectTransform::SetAnchoredPosition);
        // This is sizeDelta, not the final size: with anchors 0.5..0.5 a width of 80 means 80, but
        // with anchors 0..1 in a parent of 200 it means 280.
        Vec2Prop<RectTransform>(r, "size", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
        // An action rather than a stored property, so it has no writer; its effect is written out
        // through the anchors, offset and sizeDelta. It replaces values of those that were set
        // earlier, while a later key builds on it. False does nothing and does not undo a stretch.
        r.Custom("stretch", [](Component& c, const json& v, std::string& e) {
            if (!v.is_boolean()) {
                e = "expected true or false";
                return false;
            }
            if (v.get<bool>()) static_cast<RectTransform&>(c).Stretch();
            return true;
        });
    }
    {
        auto& r = reg.Register<Canvas>();
        // The names are given inline, in the order of the enum's values, and copied into the
        // callbacks.
        Enum<Canvas>(
            r, "renderMode", &Canvas::renderMode,
            std::array<const char*, 3>{"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"});
        r.Member<Canvas>("overrideSorting", &Canvas::overrideSorting)
            .Member<Canvas>("sortingOrder", &Canvas::sortingOrder)
            .Member<Canvas>("sortingLayer", &Canvas::sortingLayer)
            .Custom("planeDistance", NumberField(&Canvas::planeDistance));
    }
    {
        auto& r = reg.Register<CanvasScaler>();
        Enum<CanvasScaler>(r, "uiScaleMode", &CanvasScaler::uiScaleMode,
                           std::array<const char*, 2>{"ConstantPixelSize", "ScaleWithScreenSize"});
        Enum<CanvasScaler>(r, "screenMatchMode", &CanvasScaler::screenMatchMode,
                           std::array<const char*, 2>{"Letterbox", "MatchWidthOrHeight"});
        Vec<CanvasScaler, 2>(r, "referenceResolution", &CanvasScaler::referenceResolution);
        r.Custom("matchWidthOrHeight", NumberField(&CanvasScaler::matchWidthOrHeight))
            .Custom("scaleFactor", NumberField(&CanvasScaler::scaleFactor));
    }
    reg.Register<CanvasGroup>()
        .Custom(
            "alpha",
            [](Component& c, const json& v, std::string& e) {
                float a;
                // The number is checked before SetAlpha is called, so a bad value leaves the
                // group's alpha as it was.
                if (!ReadNumber(v, a, e)) return false;
                static_cast<CanvasGroup&>(c).SetAlpha(a);
                return true;
            },
            [](const Component& c) { return json(static_cast<const CanvasGroup&>(c).alpha()); })
        .Member<CanvasGroup>("interactable", &CanvasGroup::interactable)
        .Member<CanvasGroup>("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Member<CanvasGroup>("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    {
        auto& r = reg.Register<RectMask2D>();
        // Unlike the layout groups' padding this field is itself a vec4, so the numbers are stored
        // in the order given, without a conversion through RectOffset.
        Vec<RectMask2D, 4>(r, "padding", &RectMask2D::padding);
    }
    {
        auto& r = reg.Register<Image>();
        GraphicFields<Image>(r);
        r.Custom(
            "sprite",
            [](Component& c, const json& v, std::string& e) {
                auto& img = static_cast<Image&>(c);
                if (!v.is_string()) {
                    e = "expected a sprite path";
                    return false;
                }
                const std::string path = v.get<std::string>();
                // Two cases lead to the fallback below: no loader is installed, or the loader
                // returns null for this path. Neither is an error. The path is then kept as
                // spriteName, so an asset can still be read where no sprites are available, and
                // the writer returns the same path.
                if (Image::spriteLoader)
                    if (SpritePtr s = Image::spriteLoader(path)) {
                        img.SetSprite(s);
                        return true;
                    }
                img.spriteName = path;
                return true;
            },
            [](const Component& c) { return json(static_cast<const Image&>(c).spriteName); });
        Vec<Image, 2>(r, "spriteSize", &Image::spriteSize);
        Vec<Image, 4>(r, "border", &Image::border);
        // The position in each list is the enum value, so "Filled" and 3 select the same type.
        Enum<Image>(r, "imageType", &Image::type,
                    std::array<const char*, 4>{"Simple", "Sliced", "Tiled", "Filled"});
        Enum<Image>(r, "fillMethod", &Image::fillMethod,
                    std::array<const char*, 5>{"Horizontal", "Vertical", "Radial90", "Radial180",
                                               "Radial360"});
        r.Custom(
            "fillAmount",
            [](Component& c, const json& v, std::string& e) {
                float f;
                if (!ReadNumber(v, f, e)) return false;
                // Set through the method, and read back through the getter, so the component stays
                // in charge of the value it holds.
                static_cast<Image&>(c).SetFillAmount(f);
                return true;
            },
            [](const Component& c) { return json(static_cast<const Image&>(c).fillAmount()); });
        r.Member<Image>("fillOrigin", &Image::fillOrigin)
            .Member<Image>("fillClockwise", &Image::fillClockwise)
            .Member<Image>("fillCenter", &Image::fillCenter)
            .Member<Image>("preserveAspect", &Image::preserveAspect);
    }
    {
        auto& r = reg.Register<Text>();
        GraphicFields<Text>(r);
        r.Custom(
            "text",
            [](Component& c, const json& v, std::string& e) {
                // Only a JSON string is accepted: 5 is refused, "5" is taken. An empty string is
                // valid and is passed on like any other.
                if (!v.is_string()) {
                    e = "expected a string";
                    return false;
                }
                static_cast<Text&>(c).SetText(v.get<std::string>());
                return true;
            },
            [](const Component& c) { return json(static_cast<const Text&>(c).text()); });
        r.Custom(
            "richText",
            [](Component& c, const json& v, std::string& e) {
                if (!v.is_boolean()) {
                    e = "expected true or false";
                    return false;
                }
                // Although richText can be read as a public field, the change is made through
                // SetRichText; registering it as a plain member would bypass that call.
                static_cast<Text&>(c).SetRichText(v.get<bool>());
                return true;
            },
            [](const Component& c) { return json(static_cast<const Text&>(c).richText); });
        r.Member<Text>("font", &Text::font)
            .Member<Text>("fontSize", &Text::fontSize)
            .Custom("lineSpacing", NumberField(&Text::lineSpacing));
        Enum<Text>(r, "fontStyle", &Text::fontStyle,
                   std::array<const char*, 4>{"Normal", "Bold", "Italic", "BoldAndItalic"});
        // Shares the table with childAlignment, so "MiddleCenter" or 4 means the same in both
        // places.
        Enum<Text>(r, "alignment", &Text::alignment, kAnchors);
    }
    {
        auto& r = reg.Register<Shadow>();
        // Written straight into the field, unlike the colour of a Graphic, which has a setter.
        Color<Shadow>(r, "effectColor", &Shadow::effectColor);
        Vec<Shadow, 2>(r, "effectDistance", &Shadow::effectDistance);
        r.Member<Shadow>("useGraphicAlpha", &Shadow::useGraphicAlpha);
    }
    {
        auto& r = reg.Register<Button>();
        // targetGraphic is read as a path and only stored here; this key looks up no component.
        r.Member<Button>("interactable", &Button::interactable)
            .Member<Button>("targetGraphic", &Button::targetGraphicPath);
        Enum<Button>(r, "transition", &Button::transition,
                     std::array<const char*, 2>{"None", "ColorTint"});
        // The colours sit one level down, in Button::colors, where a member pointer of Button
        // cannot reach them, so the pointer is into ColorBlock instead. Capturing r by reference
        // is fine because this lambda is used only within the block; the inner callbacks live
        // longer and take m by value.
        auto color = [&r](const std::string& key, glm::vec4 ColorBlock::*m) {
            r.Custom(
                key,
                [m](Component& c, const json& v, std::string& e) {
                    return ReadColor(v, static_cast<Button&>(c).colors.*m, e);
                },
                [m](const Component& c) {
                    return WriteVector<4>(static_cast<const Button&>(c).colors.*m);
                });
        };
        color("normalColor", &ColorBlock::normalColor);
        color("highlightedColor", &ColorBlock::highlightedColor);
        color("pressedColor", &ColorBlock::pressedColor);
        color("disabledColor", &ColorBlock::disabledColor);
        // Also nested in colors, hence a reader of its own instead of NumberField.
        r.Custom("fadeDuration", [](Component& c, const json& v, std::string& e) {
            return ReadNumber(v, static_cast<Button&>(c).colors.fadeDuration, e);
        });
    }
    {
        // Indexed by eventID, so the order must match that enum: "PointerClick" is 4. Static
        // storage lets the lambdas below use the table without capturing it, and keeps it alive
        // for as long as they exist.
        static constexpr std::array<const char*, 17> kKinds = {"PointerEnter",
                                                               "PointerExit",
                                                               "PointerDown",
                                                               "PointerUp",
                                                               "PointerClick",
                                                               "Drag",
                                                               "Drop",
                                                               "Scroll",
                                                               "UpdateSelected",
                                                               "Select",
                                                               "Deselect",
                                                               "Move",
                                                               "InitializePotentialDrag",
                                                               "BeginDrag",
                                                               "EndDrag",
                                                               "Submit",
                                                               "Cancel"};
        auto& r = reg.Register<EventTrigger>();
        r.Custom(
            "triggers",
            [](Component& c, const json& v, std::string& e) {
                if (!v.is_array()) {
                    e = "expected a list of event kinds";
                    return false;
                }
                auto& t = static_cast<EventTrigger&>(c);
                // Each name becomes an entry with only its eventID set by the reader; the rest of
                // the entry keeps its defaults. Entries are added after those already present, in
                // list order.
                for (auto& k : v) {
                    EventTrigger::Entry entry;
                    if (!ReadEnum(k, kKinds, entry.eventID, e)) return false;
                    t.triggers.push_back(std::move(entry));
                }
                return true;
            },
            [](const Component& c) {
                // Starts as an explicit array so that a component without triggers is written as
                // [] and not as null, which the reader would refuse.
                json a = json::array();
                for (auto& en : static_cast<const EventTrigger&>(c).triggers)
                    a.push_back(kKinds[static_cast<size_t>(en.eventID)]);
                return a;
            });
    }
    {
        auto& r = reg.Register<ScrollRect>();
        // content and viewport are paths kept as given; nothing is looked up while reading.
        r.Member<ScrollRect>("content", &ScrollRect::contentPath)
            .Member<ScrollRect>("viewport", &ScrollRect::viewportPath)
            .Member<ScrollRect>("horizontal", &ScrollRect::horizontal)
            .Member<ScrollRect>("vertical", &ScrollRect::vertical)
            .Custom("elasticity", NumberField(&ScrollRect::elasticity))
            .Member<ScrollRect>("inertia", &ScrollRect::inertia)
            .Custom("decelerationRate", NumberField(&ScrollRect::decelerationRate))
            .Custom("scrollSensitivity", NumberField(&ScrollRect::scrollSensitivity));
        Enum<ScrollRect>(r, "movementType", &ScrollRect::movementType,
                         std::array<const char*, 3>{"Unrestricted", "Elastic", "Clamped"});
    }
    {
        auto& r = reg.Register<LayoutElement>();
        // The keys use the long names, the fields the short ones. A size key that is left out
        // keeps its default of -1, no opinion, which differs from giving 0.
        r.Member<LayoutElement>("ignoreLayout", &LayoutElement::ignoreLayout)
            .Custom("minWidth", NumberField(&LayoutElement::minW))
            .Custom("minHeight", NumberField(&LayoutElement::minH))
            .Custom("preferredWidth", NumberField(&LayoutElement::preferredW))
            .Custom("preferredHeight", NumberField(&LayoutElement::preferredH))
            .Custom("flexibleWidth", NumberField(&LayoutElement::flexibleW))
            .Custom("flexibleHeight", NumberField(&LayoutElement::flexibleH))
            .Member<LayoutElement>("layoutPriority", &LayoutElement::priority);
    }
    // One function for both stacking groups, since these fields live in their common base. The
    // member pointers are of that base, which is valid for a component of either derived type.
    auto hv = [](Reg& r) {
        using T = HorizontalOrVerticalLayoutGroup;
        Padding(r);
        r.Custom("spacing", NumberField<T>(&T::spacing))
            .Member<T>("childForceExpandWidth", &T::childForceExpandWidth)
            .Member<T>("childForceExpandHeight", &T::childForceExpandHeight)
            .Member<T>("childControlWidth", &T::childControlWidth)
            .Member<T>("childControlHeight", &T::childControlHeight);
    };
    hv(reg.Register<VerticalLayoutGroup>());
    hv(reg.Register<HorizontalLayoutGroup>());
    {
        auto& r = reg.Register<GridLayoutGroup>();
        Padding(r);
        Vec<GridLayoutGroup, 2>(r, "cellSize", &GridLayoutGroup::cellSize);
        // A pair here, x and y, while the row and column groups take a single number under the
        // same key.
        Vec<GridLayoutGroup, 2>(r, "spacing", &GridLayoutGroup::spacing);
        // Listed in the order of GridLayoutGroup::Corner: "LowerLeft" is third and gives 2.
        Enum<GridLayoutGroup>(
            r, "startCorner", &GridLayoutGroup::startCorner,
            std::array<const char*, 4>{"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
        Enum<GridLayoutGroup>(r, "startAxis", &GridLayoutGroup::startAxis,
                              std::array<const char*, 2>{"Horizontal", "Vertical"});
        Enum<GridLayoutGroup>(
            r, "constraint", &GridLayoutGroup::constraint,
            std::array<const char*, 3>{"Flexible", "FixedColumnCount", "FixedRowCount"});
        r.Member<GridLayoutGroup>("constraintCount", &GridLayoutGroup::constraintCount);
    }
    {
        // The axes are set independently: verticalFit "PreferredSize" alone leaves the width
        // Unconstrained, its default.
        auto& r = reg.Register<ContentSizeFitter>();
        Enum<ContentSizeFitter>(r, "horizontalFit", &ContentSizeFitter::horizontalFit, kFitModes);
        Enum<ContentSizeFitter>(r, "verticalFit", &ContentSizeFitter::verticalFit, kFitModes);
    }
    reg.Register<GraphicRaycaster>().Member<GraphicRaycaster>(
        "ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
    // Plain fields only, so reading them calls no setter on the raycaster.
    reg.Register<PhysicsRaycaster>()
        .Member<PhysicsRaycaster>("eventMask", &PhysicsRaycaster::eventMask)
        .Member<PhysicsRaycaster>("underThisNodeOnly", &PhysicsRaycaster::underThisNodeOnly)
        .Custom("maxDistance", NumberField(&PhysicsRaycaster::maxDistance));
}

}  // namespace eng
