/*
 * Turns a step into the text GuideMgr stores its completion under. Changing a string would make
 * finished steps look undone in existing saves.
 */
#include "world/GuideType.h"

std::string GuideTypeName(GuideType type) {
    switch (type) {
        case GuideType::None:
            return "None";
        case GuideType::FirstUnlock:
            return "FirstUnlock";
        case GuideType::SecondUnlock:
            return "SecondUnlock";
        case GuideType::ClickHome:
            return "ClickHome";
        case GuideType::FurnitureUnlock:
            return "FurnitureUnlock";
        case GuideType::ClickExtra:
            return "ClickExtra";
        case GuideType::ExtraUnlock:
            return "ExtraUnlock";
        case GuideType::ClickRank:
            return "ClickRank";
        case GuideType::RankUnlock:
            return "RankUnlock";
    }
    // Reached only by a number outside the enum, such as 9, which yields "9".
    return std::to_string(static_cast<int>(type));
}
