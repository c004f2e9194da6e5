/*
 * Looks up translated text by key. GetValue finds the row, takes the cell for LanguageMgr's
 * current language through TextOf and falls back to the key, while GetValueParam builds on it to
 * fill in arguments.
 */
#include "data/RefLanguage.h"

#include "data/LanguageMgr.h"

void RefLanguage::LoadByLine(const D2Row& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Key = GetString("Key");
    CN = GetString("CN");
    DE = GetString("DE");
    ES = GetString("ES");
    FR = GetString("FR");
    ID = GetString("ID");
    IT = GetString("IT");
    JA = GetString("JA");
    KO = GetString("KO");
    PT = GetString("PT");
    RU = GetString("RU");
    TH = GetString("TH");
    TR = GetString("TR");
    VI = GetString("VI");
    ZH_TW = GetString("ZH_TW");
}

// Returns a reference into the row, valid only as long as the row stays in cacheMap.
const std::string& RefLanguage::TextOf(int language) const {
    switch (language) {
        case 14:
            return FR;
        case 15:
            return DE;
        case 20:
            return ID;
        case 21:
            return IT;
        case 22:
            return JA;
        case 23:
            return KO;
        case 28:
            return PT;
        case 30:
            return RU;
        case 34:
            return ES;
        case 36:
            return TH;
        case 37:
            return TR;
        case 39:
            return VI;
        case 40:
            return CN;
        case 41:
            return ZH_TW;
        default:
            return Key;
    }
}

std::string RefLanguage::GetValue(std::string_view _key, bool /*isFormat*/) {
    if (_key.empty()) return "";
    std::string text;
    if (auto* row = cacheMap.find(std::string(_key)))
        text = (*row)->TextOf(LanguageMgr::Instance().CurLang());
    // Tables write line breaks as the two characters '\' 'n'.
    for (size_t pos = text.find("\\n"); pos != std::string::npos; pos = text.find("\\n", pos + 1))
        text.replace(pos, 2, "\n");
    if (text.empty()) return std::string(_key);
    return text;
}

std::string RefLanguage::GetValueParam(std::string_view _key, const ObjArray& _obj) {
    std::string s = GetValue(_key, false);
    if (_obj.empty()) return s;
    // Translation works on a copy, so the caller's list keeps its LangKey entries and can be
    // translated again after a language switch.
    ObjArray args = _obj;
    for (std::any& a : args)
        if (const auto* k = std::any_cast<LangKey>(&a)) a = GetValue(k->key);
    return Format::Composite(s, args);
}
