#include "presentation/PresentationComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widgets.h"
#include "presentation/AnimText.h"
#include "presentation/ClickCtrl.h"
#include "presentation/ClickEffectProxy.h"
#include "presentation/FlyMoneyProxy.h"
#include "presentation/FxCoinProxy.h"

void RegisterPresentationComponents() {
    auto& reg = eng::ComponentRegistry::Get();
    reg.Register<ClickCtrl>();  // the world's touch area
    reg.Register<ClickEffectProxy>().Member<ClickEffectProxy>("scaleMul",
                                                              &ClickEffectProxy::scaleMul);
    reg.Register<FxCoinProxy>().Member<FxCoinProxy>("speed", &FxCoinProxy::speed);
    reg.Register<FlyMoneyProxy>().Member<FlyMoneyProxy>("showTime", &FlyMoneyProxy::showTime);
    {
        // A text widget first: every stored field of Text, then its own.
        auto& r = reg.Register<AnimText>();
        if (const auto* text = reg.Find(eng::Text::StaticTypeName()))
            for (const auto& [key, field] : text->fields) r.fields[key] = field;
        r.Member<AnimText>("headStr", &AnimText::headStr)
            .Member<AnimText>("animTime", &AnimText::animTime)
            .Member<AnimText>("skipNumLimit", &AnimText::skipNumLimit);
    }
    // Windows, list items and overlays alike: one squash per button, added as it wakes.
    eng::Button::onAwake = [](eng::Button& b) { b.node()->GetOrAddComponent<ClickEffectProxy>(); };
}
