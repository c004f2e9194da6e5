/*
 * Places and moves the environment's main camera: it frames the current scene, swoops on a scene
 * change, zooms, visits a point and returns, follows a target in the battle scene and answers
 * drags. Requests come in as messages or through two engine interfaces, and InitCamera has to find
 * the camera before there is anything to move. The moves share state: isChanging holds drags off
 * while a move runs, placedPos_ and orinalPos keep the places to return to, and prePosIndex is the
 * scene placed last.
 */
#include "presentation/CameraMgr.h"

#include <algorithm>
#include <memory>

#include "core/ToolMgr.h"
#include "economy/LevelMgr.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "presentation/CowMoveProxy.h"
#include "world/CameraFocusPort.h"
#include "world/UpgradeType.h"
#include "world/WorldComponents.h"
#include "world/WorldInfo.h"
#include "world/WorldMgr.h"
#include "world/WorldView.h"

namespace {

// Scene indices share UpgradeType's numbering, so they can be compared and cast directly.
constexpr int kBattleIndex = static_cast<int>(UpgradeType::Battle);

// Euler angles come back in [0, 360); limits and steps are signed.
float Signed(float degrees) {
    // 350 becomes -10 and 180 stays 180. Without this, a small tilt below zero would be clamped to
    // the upper limit in Rotate.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

// What the world sees of the camera. Owned by the engine, so it forwards
// instead of pointing at the manager.
class CameraService : public ICameraFocus, public ICameraPlacement {
  public:
    // With no manager alive the callback runs at once, so a caller waiting for the arrival still
    // goes on.
    void CameraFocusOn(const glm::vec3& pos, std::function<void()> arrived) override {
        if (CameraMgr::HasInstance())
            CameraMgr::Instance().CameraFocusOn(pos, std::move(arrived));
        else if (arrived)
            arrived();
    }
    void InitCamera() override {
        if (CameraMgr::HasInstance()) CameraMgr::Instance().InitCamera();
    }
};

// A missing environment, node or Camera component ends in the same logged error and a null result,
// which InitCamera tolerates.
eng::Camera* FindMainCamera() {
    eng::Node* env = LevelMgr::Instance().EnvTF.Get();
    eng::Node* node = env ? env->Find(kMainCameraName) : nullptr;
    eng::Camera* camera = node ? node->GetComponent<eng::Camera>() : nullptr;
    if (!camera)
        eng::Log::Error(std::string("camera: no \"") + kMainCameraName +
                        "\" with a Camera in the environment");
    return camera;
}

}  // namespace

void CameraMgr::Init() {
    InitMsg();
    auto service = std::make_shared<CameraService>();
    eng::Engine& engine = eng::Engine::Get();
    engine.Adopt<ICameraFocus>(service);
    engine.Adopt<ICameraPlacement>(service);
}

// Drops the messages only. The service stays with the engine, which is why it asks HasInstance on
// each call.
void CameraMgr::Clear() {
    ClearMsg();
}

void CameraMgr::InitMsg() {
    // Makes a second Init harmless: the handlers are not subscribed twice.
    msgs_.Clear();
    msgs_.Add<&CameraMgr::OnCtrlDown>(SendType::CtrlDown, this);
    msgs_.Add<&CameraMgr::OnCtrlUp>(SendType::CtrlUp, this);
    msgs_.Add<&CameraMgr::OnCtrlDrag>(SendType::CtrlDrag, this);
    msgs_.Add<&CameraMgr::OnCameraFarChange>(SendType::CameraFarChange, this);
    msgs_.Add<&CameraMgr::OnSelectSceneChange>(SendType::SelectSceneChange, this);
    msgs_.Add<&CameraMgr::OnCheckCameraOffset>(SendType::CheckCameraOffset, this);
    // The world tells of a new tab this way (it does not know the camera).
    msgs_.Add<&CameraMgr::OnSelectUpgradeViewChange>(SendType::SelectUpgradeViewChange, this);
}

void CameraMgr::ClearMsg() {
    msgs_.Clear();
}

// Null without a world manager, and also when the current view is not a WorldView.
WorldView* CameraMgr::View() {
    if (!WorldMgr::HasInstance()) return nullptr;
    return dynamic_cast<WorldView*>(WorldMgr::Instance().CurWorldView());
}

WorldInfo* CameraMgr::World() {
    return WorldMgr::HasInstance() ? WorldMgr::Instance().CurWorldInfo() : nullptr;
}

// Without a world, the scene placed last stands in, so a comparison with prePosIndex sees no
// change.
int CameraMgr::SceneIndex() const {
    const WorldInfo* world = World();
    return world ? world->CurInSceneIndex : prePosIndex;
}

eng::Node* CameraMgr::CameraNode() const {
    eng::Camera* camera = m_camera.Get();
    return camera ? camera->node() : nullptr;
}

// The anchor depends on both the scene and its level. Null means there is nothing to frame, and
// callers then leave the camera as it is.
eng::Node* CameraMgr::GetCameraBasePos() const {
    const WorldView* view = View();
    const WorldInfo* world = World();
    if (!view || !world) return nullptr;
    return view->GetCameraPos(world->CurInSceneIndex, world->GetCurSceneLevel());
}

glm::vec3 CameraMgr::GetCameraOffset() const {
    const eng::Node* base = GetCameraBasePos();
    WorldInfo* world = World();
    if (!base || !world) return glm::vec3(0.0f);
    // Back along the small framing's view direction, further as the scene fills up.
    const glm::vec3 euler = base->eulerAngles() + glm::vec3(changeAngleOffset, 0.0f, 0.0f);
    const glm::vec3 forward = eng::EulerToQuat(euler) * glm::vec3(0.0f, 0.0f, 1.0f);
    // No unlocked task means distance 0, which puts the camera on the anchor itself. With a
    // forward of (0, 0, 1) and a CameraOffset of 2, the result is (0, 0, -2).
    const TaskInfo* last =
        world->GetTaskMgr().GetLastUnlockTask(static_cast<UpgradeType>(world->CurInSceneIndex));
    const float distance = last ? last->refTask->CameraOffset : 0.0f;
    return -forward * distance;
}

void CameraMgr::InitCamera() {
    m_camera = FindMainCamera();
    if (eng::Camera* camera = m_camera.Get()) camera->minAspect = DESIGN_ASPECT;
    // Reset before the placement, because the framing applied there depends on it.
    isBig = false;
    RefreshCameraPos(false);
    RefreshCameraSetting();
    CameraFarChange(0.0f);
    // A furniture flight before the first scene change comes back here.
    if (eng::Node* cam = CameraNode()) orinalPos = cam->position();
}

void CameraMgr::RefreshCameraPos(bool needChangeAnim) {
    // A position tween left running would overwrite the new placement.
    cameraMoveTW.Kill();
    eng::Node* cam = CameraNode();
    eng::Node* base = GetCameraBasePos();
    if (!cam || !base) return;
    const glm::vec3 own = cam->eulerAngles();
    const glm::vec3 anchor = base->eulerAngles();
    // Only the yaw matters past this method: CameraFarChange below sets the pitch for the current
    // zoom and levels the roll.
    cam->SetEulerAngles({own.x, anchor.y, anchor.z});
    cam->SetPosition(base->position() + GetCameraOffset());
    // Read before ChangeSceneEffect, which shifts the camera sideways immediately.
    placedPos_ = cam->position();
    // The swoop's direction compares with the scene placed before; reduced motion cuts.
    if (needChangeAnim && !ToolMgr::Instance().reducedMotion) ChangeSceneEffect();
    // Has to come after the swoop, which compares with the old index, and before SetTarget, which
    // decides on following by the new one.
    prePosIndex = SceneIndex();
    CameraFarChange(0.0f);
    SetTarget();
}

void CameraMgr::RefreshCameraSetting() {
    eng::Camera* camera = m_camera.Get();
    if (!camera) return;
    const bool room = SceneIndex() == static_cast<int>(UpgradeType::Home);
    camera->clearFlags = room ? eng::CameraClear::SolidColor : eng::CameraClear::Sky;
    glm::vec4 color =
        ToolMgr::Instance().HexToColor(room ? ROOM_BACKGROUND_COLOR : OUT_BACKGROUND_COLOR);
    color.a = 0.0f;
    camera->backgroundColor = color;
}

void CameraMgr::OnSelectSceneChange(ObjArray&) {
    RefreshCameraPos(true);
    RefreshCameraSetting();
    // Pans and orbits of the scene left behind are undone.
    if (WorldView* view = View())
        if (eng::Node* centre = view->GetCurSceneCenter()) {
            centre->SetLocalEulerAngles(glm::vec3(0.0f));
            if (auto* proxy = centre->GetComponent<CameraPosProxy>()) proxy->Reset();
        }
    SetTarget();
    // A focus flight, or the wait within it, would otherwise still move the camera after the new
    // scene is placed.
    focusTween.Kill();
    // Where the swoop settles, not where it starts from.
    orinalPos = placedPos_;
}

// Under reduced motion the length becomes 0, which sends CameraFarChange down its instant branch.
float CameraMgr::MotionTime(float seconds) {
    return ToolMgr::Instance().reducedMotion ? 0.0f : seconds;
}

void CameraMgr::ChangeSceneEffect() {
    eng::Node* cam = CameraNode();
    if (!cam) return;
    // Going to an equal or higher index from a settled x of 10, the camera starts at 9.85,
    // overshoots to 10.05 and eases back to 10. Going to a lower index mirrors this: 10.15, 9.95,
    // 10.
    const float s = SceneIndex() >= prePosIndex ? 0.05f : -0.05f;
    const float curX = cam->position().x;
    cam->SetPosition(cam->position() - glm::vec3(1.0f, 0.0f, 0.0f) * (s * 3.0f));
    isChanging = true;
    cameraMoveTW.Kill();
    eng::Handle<eng::Node> h(cam);
    cameraMoveTW = eng::DOMoveX(cam, curX + s, 0.25f).OnComplete([this, h, curX] {
        eng::Node* n = h.Get();
        if (!n) return;
        // The second leg replaces the first in cameraMoveTW, so one Kill stops whichever is
        // running. Drags open again only after this leg.
        cameraMoveTW = eng::DOMoveX(n, curX, 0.15f).SetEase(eng::Ease::InSine).OnComplete([this] {
            isChanging = false;
        });
    });
}

void CameraMgr::OnCameraFarChange(ObjArray& objs) {
    // Without a first argument the zoom stays as it is; without a second the change is immediate.
    isBig = Arg<bool>(objs, 0, isBig);
    CameraFarChange(Arg<float>(objs, 1, 0.0f));
}

void CameraMgr::CameraFarChange(float duration) {
    duration = MotionTime(duration);
    eng::Camera* camera = m_camera.Get();
    eng::Node* base = GetCameraBasePos();
    if (!camera || !base) return;
    eng::Node* cam = camera->node();
    // The anchor's own pitch is the big framing; the small one adds changeAngleOffset to it.
    big_CameraX = base->localEulerAngles().x;
    const glm::vec3 euler = cam->eulerAngles();
    const float p = Signed(euler.x);
    const float y = Signed(euler.y);
    cameraFovTW.Kill();
    cameraRoatateTW.Kill();
    const float fov = isBig ? big_Camera_Fov : small_Camera_Fov;
    if (duration <= 0.0f) {
        const float pitch = isBig ? big_CameraX : big_CameraX + changeAngleOffset;
        cam->SetEulerAngles({pitch, y, 0.0f});
        camera->fieldOfView = fov;
        return;
    }
    // The animated step starts from the camera's present pitch, whereas the instant branch works
    // from the anchor.
    const float pitch = isBig ? p - changeAngleOffset : p + changeAngleOffset;
    isChanging = true;
    eng::Handle<eng::Node> h(cam);
    cameraRoatateTW = eng::To([p] { return p; },
                              [h, y](float v) {
                                  if (eng::Node* n = h.Get()) n->SetEulerAngles({v, y, 0.0f});
                              },
                              pitch, duration, cam);
    // Pitch and field of view run for the same duration, so this tween alone reopens drags for
    // both.
    cameraFovTW = eng::To([camera] { return camera->fieldOfView; },
                          [camera](float v) { camera->fieldOfView = v; }, fov, duration, camera)
                      .OnComplete([this] { isChanging = false; });
}

void CameraMgr::OnCheckCameraOffset(ObjArray&) {
    // While the cow is followed the follow owns the camera's position.
    if (cameraType != CameraType::Rotato || isFollow) return;
    eng::Node* cam = CameraNode();
    eng::Node* base = GetCameraBasePos();
    if (!cam || !base) return;
    // Cutting a swoop short must not leave drags blocked.
    const bool cutsSwoop = cameraMoveTW.IsActive() && isChanging;
    // The swoop's own completion is lost here, so cutsSwoop is worked out beforehand and the new
    // glide takes over clearing isChanging.
    cameraMoveTW.Kill();
    cameraMoveTW =
        eng::DOMove(cam, base->position() + GetCameraOffset(), MotionTime(CAMERA_CHANGE_TIME));
    if (cutsSwoop) cameraMoveTW.OnComplete([this] { isChanging = false; });
}

void CameraMgr::OnSelectUpgradeViewChange(ObjArray&) {
    SetCameraType();
}

void CameraMgr::SetCameraType() {
    const WorldInfo* world = World();
    // Goes by the selected tab, not by the scene the camera is in. Home pans; any other tab, or no
    // world, orbits.
    const bool home = world && world->CurSelectIndex == static_cast<int>(UpgradeType::Home);
    cameraType = home ? CameraType::Move : CameraType::Rotato;
}

void CameraMgr::SetTarget() {
    // Following belongs to the battle scene alone; any other index switches it off.
    if (prePosIndex != kBattleIndex) {
        isFollow = false;
        return;
    }
    isFollow = true;
    const WorldView* view = View();
    targetTran = view ? view->GetCharTran() : nullptr;
    // FollowTarget writes the position outright, so a swoop just started is dropped. Its callback
    // will not run, hence isChanging is cleared by hand.
    cameraMoveTW.Kill();
    isChanging = false;
    // A target without a CowMoveProxy leaves the previous offset in use.
    if (eng::Node* target = targetTran.Get())
        if (const auto* move = target->GetComponent<CowMoveProxy>()) offest = move->cameraOffest;
}

void CameraMgr::FollowTarget() {
    if (!isFollow) return;
    eng::Node* target = targetTran.Get();
    eng::Node* cam = CameraNode();
    // Only the position follows; the rotation is left alone. If the target is gone, the camera
    // stays where it is.
    if (target && cam) cam->SetPosition(target->position() + offest);
}

// Flies close to pos, runs action, waits half a second and flies back, with drags held off until
// the return is over. Without a camera, action runs at once.
void CameraMgr::CameraFocusOn(const glm::vec3& pos, std::function<void()> action) {
    eng::Node* cam = CameraNode();
    if (!cam) {
        if (action) action();
        return;
    }
    isChanging = true;
    focusTween.Kill();
    eng::Handle<eng::Node> h(cam);
    // A fixed offset from the point: (10, 0, 10) gives (5.4, 5.6, 4.4).
    const glm::vec3 close(pos.x - 4.6f, pos.y + 5.6f, pos.z - 5.6f);
    focusTween = eng::DOMove(cam, close, MotionTime(CAMERA_CHANGE_TIME))
                     .OnComplete([this, h, action = std::move(action)] {
                         if (action) action();
                         // focusTween holds the current stage, be it approach, wait or return, so
                         // a single Kill ends the whole chain.
                         focusTween = ToolMgr::Timer(0.5f, [this, h] {
                             eng::Node* n = h.Get();
                             if (!n) return;
                             // orinalPos is read when the return starts, not when the flight
                             // began.
                             focusTween = eng::DOMove(n, orinalPos, MotionTime(CAMERA_CHANGE_TIME))
                                              .OnComplete([this] { isChanging = false; });
                         });
                     });
}

void CameraMgr::ChangeOrthSize(bool add) {
    eng::Camera* camera = m_camera.Get();
    if (!camera) return;
    const float step = add ? CAMERA_ORTHSIZE_SPEED : -CAMERA_ORTHSIZE_SPEED;
    // Steps from the size at this moment, even in mid-tween, and clamps the goal so that the zoom
    // ends within its limits.
    const float to =
        std::clamp(camera->orthographicSize + step, CAMERA_MIN_ORTHSIZE, CAMERA_MAX_ORTHSIZE);
    eng::To([camera] { return camera->orthographicSize; },
            [camera](float v) { camera->orthographicSize = v; }, to, 0.5f, camera);
}

// ---------------------------------------------------------------- drags

namespace {
// Screen pixels with y up, the way the drag steps are written.
glm::vec2 UpScreen(const eng::PointerEventData& e) {
    const float height = eng::UiSystem::Get().screenSize().y;
    // On a screen 1000 high, a pointer y of 200 becomes 800.
    return {e.position.x, height - e.position.y};
}
}  // namespace

void CameraMgr::OnCtrlDown(ObjArray& objs) {
    const auto* e = Arg<eng::PointerEventData*>(objs, 0);
    if (!e) return;
    downPos = UpScreen(*e);
    eng::Node* cam = CameraNode();
    const WorldView* view = View();
    eng::Node* centre = view ? view->GetCurSceneCenter() : nullptr;
    if (!cam || !centre) return;
    // A press whose release never came (the touch area went away) keeps the
    // parent it started from.
    if (!pressed_) originParent = cam->parent();
    // Hanging the camera under the scene's centre lets a drag move or turn the centre and carry
    // the camera along. Its world pose is kept, so the press itself shows no jump.
    cam->SetParent(centre, true);
    pressed_ = true;
    pressCentre_ = centre;
}

void CameraMgr::OnCtrlDrag(ObjArray& objs) {
    const auto* e = Arg<eng::PointerEventData*>(objs, 0);
    if (!e) return;
    dragPos = UpScreen(*e);
    const glm::vec2 delta = (dragPos - downPos) / DRAG_PIXELS;
    if (cameraType == CameraType::Rotato)
        Rotate(delta);
    else
        Move(delta);
    // Moves on even when the drag was refused, so each delta covers one event's step and a blocked
    // stretch is not made up in one leap.
    downPos = dragPos;
}

void CameraMgr::OnCtrlUp(ObjArray&) {
    // Without a press, originParent does not describe the camera's present parent, so a stray
    // release must not use it.
    if (!pressed_) return;
    pressed_ = false;
    pressCentre_ = nullptr;
    if (eng::Node* cam = CameraNode()) cam->SetParent(originParent.Get(), true);
}

// Refuses while a camera move runs or more than one pointer is down. Having no event system is no
// obstacle.
bool CameraMgr::CanDrag() const {
    if (isChanging) return false;
    const eng::EventSystem* events = eng::EventSystem::TryGet();
    return !events || events->pointerCount() <= 1;
}

eng::Node* CameraMgr::DragCentre() const {
    // The centre the press began on comes first, because the camera hangs under it even if the
    // scene changes before the release.
    if (eng::Node* centre = pressCentre_.Get()) return centre;
    const WorldView* view = View();
    return view ? view->GetCurSceneCenter() : nullptr;
}

void CameraMgr::Move(const glm::vec2& delta) {
    if (!CanDrag()) return;
    eng::Node* centre = DragCentre();
    if (!centre) return;
    glm::vec3 p = centre->localPosition();
    // Subtracting moves the camera against the pointer, so the scene seems to go with it. The
    // limits are in the centre's local units: from 3.5, a step of 1 to the right stops at 4.
    p.x = std::clamp(p.x - delta.x * moveSpeed, -2.0f, 4.0f);
    p.y = std::clamp(p.y - delta.y * moveSpeed, -1.0f, 2.0f);
    centre->SetLocalPosition(p);
}

void CameraMgr::Rotate(const glm::vec2& delta) {
    if (!CanDrag()) return;
    eng::Node* centre = DragCentre();
    if (!centre) return;
    const glm::vec3 e = centre->localEulerAngles();
    // One unit of delta turns 20 degrees. A stored yaw of 350 counts as -10, and a delta.x of 0.25
    // takes it to -5, if the limit allows.
    const float pitch =
        std::clamp(Signed(e.x) - delta.y * 20.0f, -angleLimitOffset, angleLimitOffset);
    const float yaw =
        std::clamp(Signed(e.y) + delta.x * 20.0f, -angleLimitOffset, angleLimitOffset);
    centre->SetLocalEulerAngles({pitch, yaw, 0.0f});
    if (eng::Node* cam = CameraNode()) {
        const glm::vec3 own = cam->eulerAngles();
        // Turning the parent on two axes can tilt the camera, so its world roll is set back to 0
        // to keep the horizon level.
        cam->SetEulerAngles({own.x, own.y, 0.0f});
    }
}
