#pragma once
// A group of tip kinds sharing a limit of tips out at once. A tip is out
// from the moment it is drawn until the window opened from its button
// closes; nothing of it is kept across launches.

#include <algorithm>
#include <memory>
#include <vector>

#include "economy/TipInfo.h"

class TipGroup {
  public:
    virtual ~TipGroup() = default;

    std::vector<std::unique_ptr<TipInfo>> infoList;
    int curShowCount = 0;
    int maxShowCount = 2;

    void Init() {
        InitDic();
        InitMsg();
    }
    void Clear() { ClearMsg(); }

    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitDic() {}
    virtual void m_Update() {}
    // Brings out one kind still free to use, at random, and announces it (ShowTip).
    virtual void RandomTip();
    // A slot is freed once however often a window reports it.
    virtual void ChangeShowCount(int count) { curShowCount = std::max(0, curShowCount + count); }

    bool IsFull() const { return curShowCount >= maxShowCount; }
};
