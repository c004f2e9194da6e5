#pragma once
// One kind of tip that can pop up in the HUD's tip column. The base kind is
// used up when it comes out and offered again once recycled; gift kinds
// override that (TipGiftInfo).

#include <string>
#include <string_view>

enum class TipType { Guide = 0, Gift = 1 };

class TipInfo {
  public:
    virtual ~TipInfo() = default;

    TipType tipType = TipType::Guide;
    bool canUse = true;

    void Init(TipType type) { tipType = type; }
    // "{0}_{1}": a store key for one tip of a kind.
    static std::string GetSaveKey(std::string_view key, int id);

    virtual void Use() { canUse = false; }
    // The tip's window has closed: the kind may come out again.
    virtual void Recycle() { canUse = true; }
    virtual void m_Update() {}
    virtual void Reset() { canUse = true; }
    // A sprite of the atlas "UI".
    virtual std::string GetIconStr(bool isBtnIcon, int factoryID) const;
    virtual bool IsCanReset() const { return false; }
    virtual bool IsShowTip() const { return canUse; }
    virtual void Click() {}
};
