#pragma once
// The one world camera: placed from the authored anchor of the scene and
// level in view, a short sideways swoop on a scene change, a big framing
// while the upgrade panel is folded and a small one while it is open,
// dragging pans the home and orbits the other scenes, a quick flight to a
// new piece of furniture, and the battle cow followed.

#include <functional>
#include <glm/glm.hpp>

#include "core/BroadcastCallBack.h"
#include "core/Send.h"
#include "core/Singleton.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "presentation/CameraType.h"

class WorldView;
class WorldInfo;

class CameraMgr : public Singleton<CameraMgr> {
  public:
    static constexpr const char* ROOM_BACKGROUND_COLOR = "#ADEBF3";
    static constexpr const char* OUT_BACKGROUND_COLOR = "#314D79";
    static constexpr float CAMERA_CHANGE_TIME = 0.5f;
    static constexpr float CAMERA_MIN_ORTHSIZE = 13.0f;
    static constexpr float CAMERA_MAX_ORTHSIZE = 18.0f;
    static constexpr float CAMERA_ORTHSIZE_SPEED = 2.0f;
    // The anchors were framed on the 750 x 1334 design screen: a narrower
    // screen widens the view so that the scene keeps its width.
    static constexpr float DESIGN_ASPECT = 750.0f / 1334.0f;
    // Screen pixels of drag per unit of pan or per 20 degrees of orbit.
    static constexpr float DRAG_PIXELS = 300.0f;

    float big_CameraX = 0.0f;
    float changeAngleOffset = 17.0f;
    float big_Camera_Fov = 60.0f;
    float small_Camera_Fov = 70.0f;
    eng::Handle<eng::Camera> m_camera;
    int prePosIndex = 1;
    bool isBig = false;
    bool isChanging = false;
    CameraType cameraType = CameraType::Rotato;
    // Screen positions with y up (the event system counts y down).
    glm::vec2 downPos{0.0f};
    glm::vec2 dragPos{0.0f};
    eng::Handle<eng::Node> originParent;
    float angleLimitOffset = 10.0f;
    float moveSpeed = 3.0f;
    eng::Tween focusTween;
    glm::vec3 orinalPos{0.0f};
    eng::Tween cameraMoveTW;
    eng::Tween cameraRoatateTW;
    eng::Tween cameraFovTW;
    eng::Handle<eng::Node> targetTran;
    bool isFollow = false;
    glm::vec3 offest{-4.0f, 5.0f, -11.0f};

    // Listens to the bus and offers itself to the world as its camera.
    void Init();
    void Clear();
    void InitMsg();
    void ClearMsg();

    // At a level load: takes the main camera and places it, small framing.
    void InitCamera();
    void RefreshCameraPos(bool needChangeAnim);
    void RefreshCameraSetting();
    void CameraFarChange(float duration);
    // Flies close to `pos`, runs `action` there, and comes back.
    void CameraFocusOn(const glm::vec3& pos, std::function<void()> action);
    // From the tab the upgrade window shows: the home tab pans, the others orbit.
    void SetCameraType();
    void m_LateUpdate() { UpdateCamera(); }
    void UpdateCamera() { FollowTarget(); }
    void ChangeOrthSize(bool add);

    // The anchor of the scene and level in view, and where the camera stands
    // behind it; null without a world.
    eng::Node* GetCameraBasePos() const;
    glm::vec3 GetCameraOffset() const;
    eng::Node* CameraNode() const;

    void OnCtrlDown(ObjArray& objs);
    void OnCtrlUp(ObjArray& objs);
    void OnCtrlDrag(ObjArray& objs);
    void OnCameraFarChange(ObjArray& objs);
    void OnSelectSceneChange(ObjArray& objs);
    void OnCheckCameraOffset(ObjArray& objs);
    void OnSelectUpgradeViewChange(ObjArray& objs);

    // How long a flight of `seconds` takes: none with reduced motion, a cut.
    static float MotionTime(float seconds);

  private:
    void ChangeSceneEffect();
    void SetTarget();
    void FollowTarget();
    void Move(const glm::vec2& delta);
    void Rotate(const glm::vec2& delta);
    bool CanDrag() const;
    // The centre a drag acts on: the one the camera hangs under during a press.
    eng::Node* DragCentre() const;
    static WorldView* View();
    static WorldInfo* World();
    int SceneIndex() const;

    MsgConnections msgs_;
    glm::vec3 placedPos_{0.0f};  // the camera behind its anchor, before any swoop
    bool pressed_ = false;
    eng::Handle<eng::Node> pressCentre_;
};
