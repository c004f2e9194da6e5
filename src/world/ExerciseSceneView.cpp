#include "world/ExerciseSceneView.h"

#include "core/Send.h"
#include "world/ExerciseSceneInfo.h"

ExerciseSceneView::~ExerciseSceneView() {
    ClearMsg();
}

void ExerciseSceneView::SetData(BaseSceneInfo& info) {
    BaseSceneView::SetData(info);
    if (auto* exercise = dynamic_cast<ExerciseSceneInfo*>(&info)) exercise->InitItems();
}

void ExerciseSceneView::InitMsg() {
    if (registered_) return;
    Send::RegisterMsg(SendType::RefreshWall,
                      BroadcastCallBack::Bind<&ExerciseSceneView::OnRefreshWall>(this));
    Send::RegisterMsg(SendType::RefreshGround,
                      BroadcastCallBack::Bind<&ExerciseSceneView::OnRefreshGround>(this));
    Send::RegisterMsg(SendType::ExerciseUnlock,
                      BroadcastCallBack::Bind<&ExerciseSceneView::OnExerciseUnlock>(this));
    registered_ = true;
}

void ExerciseSceneView::ClearMsg() {
    if (!registered_ || !Send::HasInstance()) return;
    Send::UnregisterMsg(SendType::RefreshWall,
                        BroadcastCallBack::Bind<&ExerciseSceneView::OnRefreshWall>(this));
    Send::UnregisterMsg(SendType::RefreshGround,
                        BroadcastCallBack::Bind<&ExerciseSceneView::OnRefreshGround>(this));
    Send::UnregisterMsg(SendType::ExerciseUnlock,
                        BroadcastCallBack::Bind<&ExerciseSceneView::OnExerciseUnlock>(this));
    registered_ = false;
}
