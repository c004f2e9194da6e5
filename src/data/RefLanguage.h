#pragma once
// Translations: the key column holds the English text, one column per other
// language. A key with no row, or an empty cell, shows the key itself.

#include <memory>
#include <string>
#include <string_view>

#include "core/BroadcastCallBack.h"
#include "data/OrderedMap.h"
#include "data/RefBase.h"

// A format argument that is itself a text key: translated each time the text
// is shown, so that a language switch re-translates it with the rest.
struct LangKey {
    std::string key;
};

class RefLanguage : public RefBase {
    COWBELL_REF_ROW(RefLanguage)

    static inline OrderedMap<std::string, std::unique_ptr<RefLanguage>> cacheMap;

    std::string Key, CN, DE, ES, FR, ID, IT, JA, KO, PT, RU, TH, TR, VI, ZH_TW;

    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const D2Row& _value, int _line) override;

    // The cell of a device-language code; English (and any other code) is the key.
    const std::string& TextOf(int language) const;

    // `_key` in the current language; `isFormat` is kept for callers and unused.
    static std::string GetValue(std::string_view _key, bool isFormat = false);
    // GetValue, then {0}, {1}, ... filled from `_obj` (unchanged when it is
    // empty); LangKey arguments are filled with their translation.
    static std::string GetValueParam(std::string_view _key, const ObjArray& _obj);
};
