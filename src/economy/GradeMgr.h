#pragma once
// Grade and experience counter. Experience is not kept between runs.

#include <string_view>

#include "core/BroadcastCallBack.h"
#include "core/Singleton.h"

class GradeMgr : public Singleton<GradeMgr> {
  public:
    static constexpr int DefaultMaxExp = 100;
    static constexpr int GradeMaxExp = 100;
    static constexpr std::string_view GRADE = "Grade";

    int CurGrade() const { return m_curGrade; }
    void SetCurGrade(int value);
    int CurExp() const { return m_curExp; }
    // At most one grade per set.
    void SetCurExp(int value);
    int MaxExp() const { return m_maxExp; }

    void Init();
    void Clear() {}
    void MaxExpCalculation();
    void OnExpAdd(ObjArray& objs);

  private:
    int m_curGrade = 1;
    int m_maxExp = 0;
    int m_curExp = 0;
};
