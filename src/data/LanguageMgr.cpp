/*
 * Picks a language code at start-up and announces each change. Init fills the menu, takes the
 * stored code or one derived from the locale environment, and passes it to SetCurLang, which every
 * change goes through. That call records the code in memory and in the local save, then sends
 * LangChange.
 */
#include "data/LanguageMgr.h"

#include <cctype>
#include <cstdlib>

#include "core/LocalSave.h"
#include "core/Send.h"

void LanguageMgr::Init() {
    languageDic.clear();
    languageDic.add(10, "English");
    languageDic.add(40, "简体中文");
    languageDic.add(41, "繁體中文");
    languageDic.add(15, "Deutsch");
    languageDic.add(34, "Español");
    languageDic.add(14, "français");
    languageDic.add(20, "Bahasa Indonesia");
    languageDic.add(21, "Italiano");
    languageDic.add(22, "日本語");
    languageDic.add(23, "한국인");
    languageDic.add(28, "português");
    languageDic.add(30, "русский");
    languageDic.add(36, "ไทย");
    languageDic.add(37, "Türk");
    languageDic.add(39, "Tiếng Việt");

    int lang = kEnglish;
    if (LocalSave::HasKey(CUR_LANGUAGE_KEY)) {
        lang = LocalSave::GetInt(CUR_LANGUAGE_KEY, kEnglish);
    } else {
        lang = DeviceLanguage();
        // Plain Chinese (6) has no menu entry, so it becomes Simplified (40) before the check
        // below, which would otherwise turn it into English.
        if (lang == 6) lang = 40;
        // "pl_PL" gives 27, a known code without a menu entry, and so ends as English.
        if (!languageDic.contains(lang)) lang = kEnglish;
    }
    // This also stores a device-derived choice, so the next start finds the key and no longer asks
    // the environment.
    SetCurLang(lang);
}

void LanguageMgr::SetCurLang(int value) {
    // Set before the message goes out, so that a listener calling CurLang() gets the new code.
    curLang = value;
    LocalSave::SetInt(CUR_LANGUAGE_KEY, value);
    Send::SendMsg(SendType::LangChange);
}

int LanguageMgr::DeviceLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (v && *v) return LanguageFromLocale(v);
    }
    return kEnglish;
}

int LanguageMgr::LanguageFromLocale(std::string_view locale) {
    // language[_TERRITORY][.codeset][@modifier]
    std::string lang, rest;
    size_t i = 0;
    for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    // "zh_Hant_TW.UTF-8" is split into lang "zh" and rest "_HANT_TW"; the codeset is dropped.
    for (; i < locale.size() && locale[i] != '.'; ++i)
        rest += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    if (lang.empty() || lang == "c" || lang == "posix") return kEnglish;
    if (lang == "zh") {
        // The Traditional marks are tested first, so a locale with marks of both kinds gives 41.
        if (rest.find("HANT") != std::string::npos || rest.find("TW") != std::string::npos ||
            rest.find("HK") != std::string::npos || rest.find("MO") != std::string::npos)
            return 41;
        if (rest.find("HANS") != std::string::npos || rest.find("CN") != std::string::npos ||
            rest.find("SG") != std::string::npos)
            return 40;
        return 6;
    }
    static const std::pair<const char*, int> kCodes[] = {
        {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"cs", 7},
        {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14},
        {"de", 15}, {"el", 16}, {"he", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"it", 21},
        {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"nb", 26}, {"nn", 26}, {"no", 26},
        {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"hr", 31}, {"sk", 32},
        {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
        {"hi", 43},
    };
    for (const auto& [code, value] : kCodes)
        if (lang == code) return value;
    // 42 is not in the menu either, so Init falls back to English.
    return 42;
}
