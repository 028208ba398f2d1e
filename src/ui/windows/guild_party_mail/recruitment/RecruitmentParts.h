#pragma once
// What the recruitment board, its register and apply windows and the join
// request window share: the purpose texts, the four role pictures, the level
// defaults from the character's base level, the game-mode request with a
// pointer argument, and the controls they build alike.
#include <array>
#include <cstdint>
#include <string>

class CAdvenPartyInfo;
class UIBasicButton;
class UIStaticText;
class UIWindow;
struct UIWndInfo;

namespace tal::recruit {

// "UIadventurerAgency\" under the interface folder.
std::string AgencyPath(const std::string& name);

// Message 34: keeps the record, first reset to the kind's default when it
// does not fit, and moves the window to it. StoreLayout writes it back.
void AttachLayout(UIWindow& window, UIWndInfo*& slot, intptr_t record, const char* kind);
void StoreLayout(const UIWindow& window, UIWndInfo* record);

struct RoleLook {
    const char* on;
    const char* off;
    int toolTipMessage;
};
// Tanker, Healer, Dealer, Assist.
inline constexpr std::array<RoleLook, 4> kRoles{{{"btn_job_def_on", "btn_job_def_off", 3420},
                                                 {"btn_job_heal_on", "btn_job_heal_off", 3491},
                                                 {"btn_job_atk_on", "btn_job_atk_off", 3444},
                                                 {"btn_job_buf_on", "btn_job_buf_off", 3508}}};
std::array<uint8_t, 4> RoleFlags(const CAdvenPartyInfo& record);
void SetRoleFlags(CAdvenPartyInfo& record, const std::array<uint8_t, 4>& flags);

inline constexpr int kPurposeCount = 7;
// The purpose combo's rows, purpose 0 first.
inline constexpr std::array<int, kPurposeCount> kPurposeMessages{3377, 3360, 3361, 3362, 3363, 3364, 3365};

inline constexpr uint32_t kRefusalColour = 0x0000FF;
inline constexpr int kBaseLevelParam = 11;

int BaseLevel();
bool IsPartyLeader();
// max(1, base level - 5) and base level + 5.
int DefaultMinLevel();
int DefaultMaxLevel();
// A chat line of a numbered message.
void RefusalLine(int message);

// A game-mode request with up to three arguments; 0 outside the game mode.
int ModeRequest(int msg, intptr_t a, intptr_t b, intptr_t c);

// A skinned text button as wide as its caption + 10.
UIBasicButton* AddCaptionButton(UIWindow& parent, const std::string& caption, int x, int y, int id);
UIStaticText* AddLabel(UIWindow& parent, const std::string& text, int x, int y, int w, int h);
// Message 3370 cut into lines of at most 40 bytes, red, below y 136.
void AddRedNotes(UIWindow& parent);

}  // namespace tal::recruit

// The text of a purpose; empty outside 0..6.
std::string GetRecruitTypeText(int type);
// Non-empty and decimal digits only.
bool IsAllDigits(const std::string& text);
