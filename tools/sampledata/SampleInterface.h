#pragma once
// The interface pictures of the sample data: the login screen's decorations,
// the basic button faces and the scroll arrows.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace tal::tools {

using SampleInterfacePainter = void (*)(std::map<std::string, std::vector<uint8_t>>&);
// The painters below, each drawing files of its own: the sample set merges
// them one at a time, so that two of them cannot write one path differently
// unnoticed.
std::span<const SampleInterfacePainter> SampleInterfacePainters();
// All of them into one set of files, named below the archive's root ("data/texture/...").
void AddSampleInterface(std::map<std::string, std::vector<uint8_t>>& files);
// The login screen's decorations, the basic button faces, the scroll arrows,
// the quick slots and the character selection's backdrop.
void AddSampleInterfaceBasics(std::map<std::string, std::vector<uint8_t>>& files);
// The shortcut bar's frame, buttons and two icons.
void AddSampleShortcutBar(std::map<std::string, std::vector<uint8_t>>& files);
// The navigation windows' buttons, icons and backdrops.
void AddSampleNavigationWindows(std::map<std::string, std::vector<uint8_t>>& files);
// The mini map's map pictures, marks, memo buttons, facility icons and check boxes.
void AddSampleMiniMap(std::map<std::string, std::vector<uint8_t>>& files);
// The store search's find button and found-store mark, the memorial dungeon's OK button.
void AddSampleStoreAndMemorial(std::map<std::string, std::vector<uint8_t>>& files);
// The character choice, rename and collection slot machine pictures.
void AddSampleMiscWindows(std::map<std::string, std::vector<uint8_t>>& files);
// The message box backdrop and the restart and quit boxes' choices.
void AddSampleStateWindows(std::map<std::string, std::vector<uint8_t>>& files);
// The NPC conversation's prompt buttons.
void AddSampleNpcDialogs(std::map<std::string, std::vector<uint8_t>>& files);
// The second-password keypad's pictures and the notice window's paging buttons.
void AddSampleKeypad(std::map<std::string, std::vector<uint8_t>>& files);
// The basic information and status windows and the level-up notices.
void AddSamplePanelWindows(std::map<std::string, std::vector<uint8_t>>& files);
// The older cash shop and its calling icon.
void AddSampleCashShop(std::map<std::string, std::vector<uint8_t>>& files);
// The notice beside the client ("notice_patch.txt"): invented news in two pages.
std::string SampleNoticeText();

}  // namespace tal::tools
