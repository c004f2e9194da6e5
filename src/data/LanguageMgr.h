#pragma once
// Chooses the display language at start-up (the stored choice, else the
// device language when supported, else English), stores it and tells the
// bus so that every translated text refreshes.
//
// Language codes are the engine's device-language numbers: 6 Chinese,
// 10 English, 14 French, 15 German, 20 Indonesian, 21 Italian, 22 Japanese,
// 23 Korean, 27 Polish, 28 Portuguese, 30 Russian, 34 Spanish, 36 Thai,
// 37 Turkish, 39 Vietnamese, 40 Chinese Simplified, 41 Chinese Traditional,
// 42 unknown.

#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "data/OrderedMap.h"

class LanguageMgr : public Singleton<LanguageMgr> {
  public:
    static constexpr std::string_view CUR_LANGUAGE_KEY = "CurLanguage";
    static constexpr int kEnglish = 10;

    // Code -> the language's own name, in menu order (filled by Init).
    OrderedMap<int, std::string> languageDic;

    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    int CurLang() const { return curLang; }
    // Stores the choice and sends LangChange.
    void SetCurLang(int value);
    void SwitchLanguage(int language) { SetCurLang(language); }

    // The device language: the first set of LC_ALL, LC_MESSAGES and LANG.
    static int DeviceLanguage();
    // "de_DE.UTF-8" -> 15, "zh_TW" -> 41, "zh" -> 6, "C" -> 10; 42 when unknown.
    static int LanguageFromLocale(std::string_view locale);

  private:
    int curLang = kEnglish;
};
