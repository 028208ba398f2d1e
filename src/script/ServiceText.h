#pragma once
// Texts the client writes itself rather than reading them from the message
// table. The home service shows its own wording; every other service shows
// English. The language follows the message table's: LoadMsgStringTable
// settles it, and the home wording serves until then. Main thread only.
#include <string>

enum class ServiceTextId : int {
    kTipOpenAtStart,
    kClose,
    kNoticeTitle,
    kMessageCaption,
    kNoticeCaption,
    kNoBook,
    kPetRenamed,
    kPetNotRenamed,
    kPetLevel,
    kPetHunger,
    kPetIntimacy,
    kPetAccessoryWorn,
    kPetAccessoryNotWorn,
    kHungerStarving,
    kHungerPeckish,
    kHungerNormal,
    kHungerFull,
    kHungerStuffed,
    kHungerUnknown,
    kIntimacyAwkward,
    kIntimacyShy,
    kIntimacyNormal,
    kIntimacyCordial,
    kIntimacyLoyal,
    kIntimacyUnknown,
    kSubStorage,
    kPurchaseTenAtOnce,
    kMaterialCount,
    kChatBanNoRecord,
    kChatBanTooShort,
    kChatBanLifted,
    kNaviMapReadFailed,
    kNaviNpcReadFailed,
    kNaviMonsterReadFailed,
    kNaviLinkReadFailed,
    kNaviWarpReadFailed,
    kNaviNpcWarpReadFailed,
    kNaviScrollReadFailed,
    kWorldListReadFailed,
    kWorldMapReadFailed,
    kWorldFieldReadFailed,
    kTransparentItemReadFailed,
    kReleaseCart,
    kCount
};

struct ServiceTextPair {
    const char* home;     // in the home service's code page
    const char* english;
};

// The text in the language of the service whose message table is loaded.
const char* ServiceText(ServiceTextId id);
// Both wordings of a text.
const ServiceTextPair& ServiceTextEntry(ServiceTextId id);

// The caption a box shows for the one the code passes: the game's message
// caption in the service's language, any other caption as it is.
std::string ShownCaption(const std::string& caption);

// Whether the home wording is shown; LoadMsgStringTable sets it.
bool IsHomeServiceText();
void SetHomeServiceText(bool home);
