/*
 * Finds the one graphic of a canvas that lies on top under a pointer ray and adds it to the
 * caller's hit list.
 */
#include "window_framework/KestovGraphicRaycaster.h"

void KestovGraphicRaycaster::Awake() {
    canvas = node()->GetComponent<eng::Canvas>();
}

const eng::IEventCamera* KestovGraphicRaycaster::eventCamera() {
    // The base is asked only while TargetCamera is null.
    if (!TargetCamera) TargetCamera = eng::GraphicRaycaster::eventCamera();
    return TargetCamera;
}

// Appends to hits and keeps what is there; with depths 3, 7 and 7 under the ray, only the first 7
// is added.
void KestovGraphicRaycaster::CollectHits(const eng::IEventCamera* cam, const eng::Ray& ray,
                                         const std::vector<eng::Graphic*>& graphics,
                                         std::vector<eng::Graphic*>& hits) {
    m_RaycastResults.clear();
    eng::Graphic* top = nullptr;
    // Greatest depth wins; on a tie the one listed first stays.
    for (eng::Graphic* g : graphics)
        if (HitsGraphic(*g, cam, ray) && (!top || g->depth() > top->depth())) top = g;
    if (top) m_RaycastResults.push_back(top);
    hits.insert(hits.end(), m_RaycastResults.begin(), m_RaycastResults.end());
}
