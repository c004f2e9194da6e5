/*
 * Fits the fixed design area into the screen and converts points between pixels, canvas units and
 * world rays, all through the one scale that FitScale returns. A new screen size makes the
 * registered root canvases fit again at once, while layout changes wait for PrepareFrame, which
 * the constructor hooks into the engine's Commit phase. Canvases are held as handles, so one that
 * has gone is skipped.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace eng {

float ui::FitScale(glm::vec2 screen, glm::vec2 design) {
    // Written as negated comparisons so that NaN sizes also fall back to 1, which keeps the
    // divisions by this scale elsewhere away from zero.
    if (!(screen.x > 0) || !(screen.y > 0) || !(design.x > 0) || !(design.y > 0)) return 1.0f;
    return std::min(screen.x / design.x, screen.y / design.y);
}

glm::vec2 ui::FitCanvasSize(glm::vec2 screen, glm::vec2 design) {
    // A 1500x3000 screen gives s = min(2, 2.25) = 2 and a canvas of 750x1500; a wide 1920x1080 one
    // is limited by height and stays 750x1334.
    const float s = FitScale(screen, design);
    if (!(screen.x > 0) || !(screen.y > 0)) return design;
    // Rounding must not let a screen of exactly the design's aspect lose a sliver.
    return {design.x, std::max(design.y, screen.y / s)};
}

Ray UiCamera::ScreenPointToRay(glm::vec2 px, glm::vec2 screen) const {
    // Same mapping as the canvases: the design area fitted and centred.
    const float scale = ui::FitScale(screen);
    const glm::vec2 c((px.x - screen.x * 0.5f) / scale, (screen.y * 0.5f - px.y) / scale);
    Ray r;
    r.origin = glm::vec3(c * ui::kWorldPerDesign, 0.0f);
    r.direction = glm::vec3(0.0f, 0.0f, 1.0f);
    return r;
}

UiSystem::UiSystem() {
    // After LateUpdate, before drawing: the frame's layout changes settle.
    if (Engine* e = Engine::TryGet())
        systemId_ = e->AddSystem(Phase::Commit, [this] { PrepareFrame(); });
}

UiSystem::~UiSystem() {
    // The system's lambda captures this, so it must not outlive the object.
    if (Engine* e = Engine::TryGet(); e && systemId_) e->RemoveSystem(systemId_);
}

UiSystem& UiSystem::Get() {
    Engine& e = Engine::Get();
    if (auto* s = e.Find<UiSystem>()) return *s;
    return e.Emplace<UiSystem>();
}

UiSystem* UiSystem::TryGet() {
    Engine* e = Engine::TryGet();
    return e ? e->Find<UiSystem>() : nullptr;
}

void UiSystem::SetScreenSize(glm::vec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0 || pixels == screen_) return;
    screen_ = pixels;
    RefitRootCanvases();
}

float UiSystem::scaleFactor() const {
    return ui::FitScale(screen_);
}

glm::vec2 UiSystem::canvasSize() const {
    return ui::FitCanvasSize(screen_);
}

glm::vec2 UiSystem::ScreenToCanvas(glm::vec2 px) const {
    const float s = scaleFactor();
    return {(px.x - screen_.x * 0.5f) / s, (screen_.y * 0.5f - px.y) / s};
}

glm::vec2 UiSystem::CanvasToScreen(glm::vec2 c) const {
    const float s = scaleFactor();
    return {c.x * s + screen_.x * 0.5f, screen_.y * 0.5f - c.y * s};
}

void UiSystem::RegisterCanvas(Canvas* c) {
    for (auto& h : canvases_)
        if (h.Get() == c) return;
    canvases_.emplace_back(c);
}

void UiSystem::UnregisterCanvas(Canvas* c) {
    // Handles whose canvas is already gone are swept out in the same pass.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [c](const Handle<Canvas>& h) { return !h || h.Get() == c; }),
                    canvases_.end());
}

void UiSystem::RefitRootCanvases() {
    // Works on a copy so the loop stays valid if a Fit changes the registered list.
    auto list = canvases_;
    for (auto& h : list)
        if (Canvas* c = h.Get(); c && c->isRootCanvas()) c->Fit();
}

void UiSystem::PrepareFrame() {
    LayoutRebuilder::RebuildPending();
}

}  // namespace eng
