#pragma once
// What a click on a link of a text viewer does, by the link's kind: open a
// web page, start a route search, show an item, a tip or a quest. The route
// search, tip box and quest belong to windows and modes above the controls;
// they install their handlers here.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ItemInfo;

// A navigation link's fields as a text viewer reads them.
struct NaviLinkRequest {
    std::string map;
    int targetKind = 2;
    int optionBits = 5;
    int suppressWindow = 0;
    int x = 0, y = 0;
    int targetId = 1002;
};

struct LinkHandlers {
    std::function<bool(const std::string& address)> openUrl;  // default: the platform's web opener
    std::function<void(const NaviLinkRequest&)> startNavi;
    std::function<void(const std::string& text, int targetKind, int flag)> setSearch;
    std::function<void(const ItemInfo&)> showItem;  // default: window 12, message 24
    std::function<void(int tip)> showTip;
    std::function<void(int questId)> showQuest;
};

// Replaces the handlers; unset ones fall back to their defaults or do nothing.
void SetLinkHandlers(LinkHandlers handlers);
// Replaces the tip link's handler alone (the tip box registers apart from the others).
void SetTipLinkHandler(std::function<void(int tip)> handler);
// Replaces the quest link's handler alone (the game mode shows quests).
void SetQuestLinkHandler(std::function<void(int questId)> handler);

// Runs a link of kind with its comma-separated fields; nothing for an empty
// field list or an unknown kind.
void RunLink(int kind, const std::vector<std::string>& fields);

// The option bits of a navigation link's decimal digit field (111 -> 7).
int NaviOptionBits(int digits);

// A link's data cut at every comma (empty fields kept; none for an empty text).
std::vector<std::string> SplitLinkFields(const std::string& data);
// The item description window (12) made or found and given the item.
void ShowItemWindow(const ItemInfo& item);
// The colour a colour-coded text has reached after rows [0, first).
uint32_t ColourBeforeRow(const std::vector<std::string>& rows, int first);
