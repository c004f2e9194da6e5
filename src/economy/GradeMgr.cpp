/*
 * Tracks the grade and the experience towards the next one. Only the grade is stored, so Init
 * starts experience at zero; the threshold is derived from the grade and must be recomputed
 * whenever that changes.
 */
#include "economy/GradeMgr.h"

#include "core/LocalSave.h"
#include "core/Send.h"

void GradeMgr::Init() {
    m_curGrade = LocalSave::GetInt(GRADE, 1);
    MaxExpCalculation();
    m_curExp = 0;
}

void GradeMgr::MaxExpCalculation() {
    m_maxExp = m_curGrade * GradeMaxExp + DefaultMaxExp;
}

void GradeMgr::SetCurGrade(int value) {
    const int old = m_curGrade;
    m_curGrade = value;
    LocalSave::SetInt(GRADE, value);
    MaxExpCalculation();
    Send::SendMsg(SendType::GradeChange, ObjArray{value - old, value});
}

void GradeMgr::SetCurExp(int value) {
    const int before = m_curExp;
    m_curExp = value;
    if (m_maxExp <= value) {
        // Subtracted before SetCurGrade replaces m_maxExp: 130 against a threshold of 100 leaves
        // 30.
        m_curExp = value - m_maxExp;
        SetCurGrade(m_curGrade + 1);
    }
    Send::SendMsg(SendType::ExpChange, ObjArray{value - before, m_curExp, m_maxExp});
}

void GradeMgr::OnExpAdd(ObjArray& objs) {
    SetCurExp(CurExp() + Arg<int>(objs, 0));
}
