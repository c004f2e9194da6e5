/*
 * Fills the global component registry with the presentation types, pairing stored field names with
 * the members they load into, and sets the hook that gives buttons their press effect. It has to
 * run before assets that use these types are loaded, and after Text is registered, because
 * AnimText copies its fields from Text's entry.
 */
#include "presentation/PresentationComponents.h"

#include "engine/assets/AssetValues.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widgets.h"
#include "presentation/AniEventProxy.h"
#include "presentation/AnimText.h"
#include "presentation/CharShowProxy.h"
#include "presentation/ClickCtrl.h"
#include "presentation/ClickEffectProxy.h"
#include "presentation/CowMoveProxy.h"
#include "presentation/CowShowProxy.h"
#include "presentation/DollProxy.h"
#include "presentation/Eyes.h"
#include "presentation/FlyMoneyProxy.h"
#include "presentation/FxCoinProxy.h"
#include "presentation/HoldProxy.h"
#include "presentation/NodeLinks.h"
#include "presentation/ResetBoneProxy.h"
#include "presentation/RotateProxy.h"
#include "presentation/SweatProxy.h"
#include "presentation/TS.h"

void RegisterPresentationComponents() {
    auto& reg = eng::ComponentRegistry::Get();
    reg.Register<ClickCtrl>();  // the world's touch area
    reg.Register<ClickEffectProxy>().Member<ClickEffectProxy>("scaleMul",
                                                              &ClickEffectProxy::scaleMul);
    // FxCoinProxy's copy constructor carries speed over by hand, so copies of a loaded coin keep
    // it. A further field registered here needs adding there too, or copies fall back to its
    // default.
    reg.Register<FxCoinProxy>().Member<FxCoinProxy>("speed", &FxCoinProxy::speed);
    // The same holds for showTime and FlyMoneyProxy's copy constructor.
    reg.Register<FlyMoneyProxy>().Member<FlyMoneyProxy>("showTime", &FlyMoneyProxy::showTime);
    {
        // A text widget first: every stored field of Text, then its own.
        auto& r = reg.Register<AnimText>();
        // If Text is not registered yet, Find gives null and AnimText is left with just the three
        // fields added below.
        if (const auto* text = reg.Find(eng::Text::StaticTypeName()))
            for (const auto& [key, field] : text->fields) r.fields[key] = field;
        r.Member<AnimText>("headStr", &AnimText::headStr)
            .Member<AnimText>("animTime", &AnimText::animTime)
            .Member<AnimText>("skipNumLimit", &AnimText::skipNumLimit);
    }
    // Windows, list items and overlays alike: one squash per button, added as it wakes.
    eng::Button::onAwake = [](eng::Button& b) { b.node()->GetOrAddComponent<ClickEffectProxy>(); };

    // The characters.
    reg.Register<CowMoveProxy>()
        .Custom("radius", eng::NumberField(&CowMoveProxy::radius))
        .Custom("rotatoSpeed", eng::NumberField(&CowMoveProxy::rotatoSpeed))
        .Custom("moveSpeed", eng::NumberField(&CowMoveProxy::moveSpeed))
        .Member<CowMoveProxy>("CanMove", &CowMoveProxy::CanMove)
        .Custom("runTime", eng::NumberField(&CowMoveProxy::runTime))
        .Custom("jumpTime", eng::NumberField(&CowMoveProxy::jumpTime))
        .Custom("cameraOffest", eng::VectorField(&CowMoveProxy::cameraOffest));
    reg.Register<AniEventProxy>();

    // EachField supplies the key and member pointer of CharShowProxy's links, so that list of
    // names lives in the class and not here.
    auto& show = reg.Register<CharShowProxy>();
    CharShowProxy::EachField(
        [&](const char* key, NodeLink CharShowProxy::*m) { LinkField(show, key, m); });
    auto& cows = reg.Register<CowShowProxy>();
    // Loading accepts an array of strings and stores the paths; CowShowProxy::ResolvePrefabLinks
    // turns them into nodes afterwards.
    LinkListField(cows, "showCowList", &CowShowProxy::showCowList);
    LinkListField(cows, "dollList", &CowShowProxy::dollList);

    // Both values last until RefreshEye first finds the two eyes, when it overwrites them with the
    // left eye's own offset and scale.
    reg.Register<Eyes>()
        .Member<Eyes>("eyeOffset", &Eyes::eyeOffset)
        .Member<Eyes>("eyeScale", &Eyes::eyeScale);
    // No fields for these three: they take what they need from their own node, in Start for
    // SweatProxy and in Awake for the other two.
    reg.Register<SweatProxy>();
    reg.Register<DollProxy>();
    reg.Register<ResetBoneProxy>();
    // The default speed is zero, so a decoration stands still unless the asset gives it one.
    reg.Register<RotateProxy>().Custom("speed", eng::VectorField(&RotateProxy::speed));
    // The asset holds the bone's path, which HoldProxy resolves relative to its own node; saving
    // writes the path back, not the node.
    LinkField(reg.Register<HoldProxy>(), "target", &HoldProxy::target);
    LinkField(reg.Register<TS>(), "target", &TS::target);
}
