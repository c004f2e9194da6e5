/*
 * Attaches through the base view first, then has the model push its whole state, which needs the
 * level's handles resolved. The check on msgs_ keeps a repeated InitMsg from connecting the
 * handlers twice.
 */
#include "world/ExerciseSceneView.h"

#include "core/Send.h"
#include "world/ExerciseSceneInfo.h"

void ExerciseSceneView::SetData(BaseSceneInfo& info) {
    BaseSceneView::SetData(info);
    if (auto* exercise = dynamic_cast<ExerciseSceneInfo*>(&info)) exercise->InitItems();
}

void ExerciseSceneView::InitMsg() {
    if (!msgs_.Empty()) return;
    msgs_.Add<&ExerciseSceneView::OnRefreshWall>(SendType::RefreshWall, this);
    msgs_.Add<&ExerciseSceneView::OnRefreshGround>(SendType::RefreshGround, this);
    msgs_.Add<&ExerciseSceneView::OnExerciseUnlock>(SendType::ExerciseUnlock, this);
}

void ExerciseSceneView::ClearMsg() {
    msgs_.Clear();
}
