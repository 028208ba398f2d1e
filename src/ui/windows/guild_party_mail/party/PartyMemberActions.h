#pragma once
// The member actions that the mini party windows and the party list share:
// the menu entries, whisper, expel, leave, hand over the leadership, the HP
// of a member, the job icon's name and the row text.
#include "gamestate/PartyState.h"

#include <string>
#include <vector>

class UIWindow;

namespace tal::ui::party {

struct MenuEntry {
    std::string text;
    int id = 0;
};

// Menu entry ids.
inline constexpr int kEntryExpel = 0;
inline constexpr int kEntryInvite = 5;
inline constexpr int kEntryWhisper = 7;
inline constexpr int kEntryLeave = 9;
inline constexpr int kEntryDeleteFriend = 19;
inline constexpr int kEntryLeader = 43;
inline constexpr int kEntryNameCard = 58;
inline constexpr int kEntryPin = 60;
inline constexpr int kEntryUnpin = 61;

// Mode messages.
inline constexpr int kModeInvite = 59;
inline constexpr int kModeLeave = 61;
inline constexpr int kModeExpel = 62;
inline constexpr int kModeDeleteFriend = 176;
inline constexpr int kModeHandOver = 260;
inline constexpr int kModeNameCard = 268;

inline constexpr int kMenuWindow = 18;
inline constexpr int kListWindow = 34;
inline constexpr int kMiniMenuOwner = 301;

bool IsPlayer(const PartyMemberInfo& member);
bool PlayerLeads();
bool Locked();
bool IsDead(const PartyMemberInfo& member);

// The menu of a member; the list's party tab adds the pin entries.
std::vector<MenuEntry> MemberMenu(const PartyMemberInfo& member, bool withPinEntries);
// Opens window 18 with the entries for the owner (owner 301: the mini window of slot key).
void OpenMenu(const std::vector<MenuEntry>& entries, int owner, int key);

void Whisper(const PartyMemberInfo& member);
void AskExpel(const PartyMemberInfo& member);
void AskLeave();
void AskHandOver(const PartyMemberInfo& member);
void AskDeleteFriend(const PartyMemberInfo& member);

// HP of a member: false when its actor is not in view.
bool MemberHp(const PartyMemberInfo& member, int& current, int& maximum);

// "유저인터페이스\renewalparty\" + the rest.
std::string PartyBitmapName(const std::string& rest);
std::string JobIconName(const PartyMemberInfo& member);
std::string MapDisplayName(const PartyMemberInfo& member);

}  // namespace tal::ui::party
