#pragma once
// Spins a decoration: degrees per second around its local x, y and z.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class RotateProxy : public eng::Component {
    ENG_COMPONENT(RotateProxy)

    bool PresentationOnly() const override { return true; }

    glm::vec3 speed{0.0f};

  protected:
    void Awake() override;
    void Update() override;

  private:
    // Kept here rather than read back from the rotation, which may come back
    // as another triple of angles for the same pose.
    glm::vec3 angles_{0.0f};
};
