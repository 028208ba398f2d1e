#include "SampleData.h"

#include "CharacterSprites.h"
#include "SampleActors.h"
#include "SampleBookingScripts.h"
#include "SampleEffects.h"
#include "SampleInterface.h"
#include "SampleMenuBarAssets.h"
#include "SampleMenuButtons.h"
#include "SampleKindAssets.h"
#include "SampleMap.h"
#include "SampleNaviGuideAssets.h"
#include "SampleEmotionAssets.h"
#include "SampleScripts.h"
#include "SampleTradeAssets.h"
#include "SampleEquipAssets.h"
#include "SampleItemWindowAssets.h"
#include "SampleWorldViewScripts.h"
#include "SampleWorldMapAssets.h"

namespace tal::tools {
namespace {

// "sprite/인간족/머리통/" (UTF-8 on disk, as the other sprite paths).
const std::string kHeadFolder = "sprite/\xec\x9d\xb8\xea\xb0\x84\xec\xa1\xb1/\xeb\xa8\xb8\xeb\xa6\xac\xed\x86\xb5/";
const std::string kMale = "\xeb\x82\xa8";    // 남
const std::string kFemale = "\xec\x97\xac";  // 여
// "sprite/몬스터/"
const std::string kMonsterFolder = "sprite/\xeb\xaa\xac\xec\x8a\xa4\xed\x84\xb0/";

constexpr int kMessageCount = 3809;

// The message file: one text per number, each ended by '#'. The home
// service has its own texts for most numbers; these fill the ones it asks
// the file for on the way from the login screen to the map.
std::vector<uint8_t> MessageTable() {
    std::map<int, std::string> texts = {
        {825, "Quiet"}, {826, "Lively"}, {827, "Busy"}, {828, "Crowded"}, {829, "Full"},
        // The practice server's timed status at map entry (status 16).
        {467, "Your steps quicken."}, {468, "Your steps slow again."},
        // The second-password keypad.
        {1012, "Password"}, {1013, "New password"}, {1014, "Once more"}, {1016, "The two new passwords differ."},
        {1887, "Type four digits."}, {1889, "Your second password is made."}, {1891, "Your second password is changed."},
        {1892, "Wrong second password. Tries left:"}, {1899, "Second password"}, {1901, "The second password is off."},
        {1905, "Click the keys; reset moves them."}, {1906, "The digits never travel as typed."},
        {1907, "Too many wrong tries."}, {2566, "Type your second password to play."},
        // The basic information and status windows.
        {105, "Status"}, {238, "Basic Info"}, {587, "A shop and a chat room cannot be open at once."},
        {3112, "Strength: attack and carrying"}, {3113, "Agility: attack speed and flee"},
        {3114, "Vitality: health and defence"}, {3115, "Intelligence: magic"}, {3116, "Dexterity: hit"},
        {3117, "Luck: critical hits"}, {3118, "Attack"}, {3119, "Defence"}, {3120, "Hit"}, {3121, "Critical"},
        {3122, "Guild"}, {3123, "Points to spend"}, {3124, "Magic attack"}, {3125, "Magic defence"},
        {3126, "Flee"}, {3127, "Attack speed"},
        // ---- h54-chatroom ----
        // ---- h54-whisper ----
        // ---- h54-party ----
        {287, "Each takes own"}, {288, "Shared evenly"}, {289, "Each takes own"}, {290, "Party shares"},
        {291, "Party Setup"}, {292, "Experience"}, {293, "Item pickup"}, {294, "Only the party leader changes this."},
        {531, "That name is too long."}, {738, "Item sharing"}, {739, "Each keeps own"}, {740, "Spread evenly"},
        {1387, "No party may be formed on this map."}, {2054, "Form a Party"}, {2056, "Invite"},
        {2057, "Party name"}, {2058, "Character name"}, {2059, " was asked to join."},
        {2072, "Type a character name."}, {2073, "Type a party name."},
        {2812, "A party name cannot hold an item link."}, {2839, "A party name cannot hold a number sign."},
        {542, "Emotions"}, {574, "Chat Macros"}, {1053, "< Prev"}, {1054, "Next >"},
        {544, "/!"}, {545, "/?"}, {546, "/cheer"}, {547, "/heart"}, {549, "/sweat"}, {550, "/idea"},
        {551, "/grr"}, {552, "/sigh"}, {553, "/coin"}, {554, "/dots"},
        // ---- h54-companion ----
        // ---- h54-bankbook ----
        // ---- h54-tips ----
        // ---- h54-replay ----
    };
    std::string out;
    for (int n = 0; n < kMessageCount; ++n) {
        auto it = texts.find(n);
        if (it != texts.end()) out += it->second;
        out += "#\r\n";
    }
    return {out.begin(), out.end()};
}

// Where items may not go: an item id and its eight restriction flags, every
// number closed by a tab as the reader wants it.
std::vector<uint8_t> ItemMoveRestrictions() {
    std::string out = "// item id, then its eight restrictions (0: the move is allowed)\r\n";
    for (const char* item : {"1201", "2205"}) {
        out += std::string(item) + "\t";
        for (int flag = 0; flag < 8; ++flag) out += "0\t";
        out += "\r\n";
    }
    return {out.begin(), out.end()};
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

void AddPart(std::map<std::string, std::vector<uint8_t>>& files, const std::string& base, const CharacterPart& part) {
    files[base + ".spr"] = part.spr;
    files[base + ".act"] = part.act;
}

}  // namespace

SampleDataSet BuildSampleData() {
    SampleDataSet set;
    auto& data = set.archive;
    for (auto& [name, bytes] : BuildSampleMap()) data["data/" + name] = std::move(bytes);
    for (auto& [name, bytes] : BuildSampleCharacters()) data["data/" + name] = std::move(bytes);
    for (auto& [name, bytes] : BuildSampleEffects()) data["data/" + name] = std::move(bytes);

    for (int style = 1; style <= kSampleHeadStyles; ++style) {
        const std::string number = std::to_string(style);
        const CharacterPart head = BuildCharacterPart(CharacterPartKind::Head, style);
        for (const std::string& sex : {kMale, kFemale}) {
            const std::string base = kHeadFolder + sex + "/" + number + "_" + sex;
            if (!data.count("data/" + base + ".spr")) AddPart(data, "data/" + base, head);
        }
    }
    AddPart(data, "data/sprite/cursors", BuildCharacterPart(CharacterPartKind::Cursor, 0));
    AddPart(data, "data/sprite/npc/" + std::string(kSampleNpc.sprite), BuildCharacterPart(CharacterPartKind::Body, 7));
    AddPart(data, "data/sprite/npc/" + std::string(kSampleDefaultSprite),
            BuildCharacterPart(CharacterPartKind::Monster, 7));
    AddPart(data, "data/" + kMonsterFolder + kSampleDefaultSprite, BuildCharacterPart(CharacterPartKind::Monster, 7));
    int hue = 1;
    for (const SampleActorClass& monster : kSampleMonsters)
        AddPart(data, "data/" + kMonsterFolder + monster.sprite, BuildCharacterPart(CharacterPartKind::Monster, hue++));
    data["data/msgStringTable.txt"] = MessageTable();
    data["data/ItemMoveInfoV5.txt"] = ItemMoveRestrictions();
    AddSampleInterface(data);
    AddSampleMenuButtons(data);
    AddSampleNaviGuideAssets(data);
    AddSampleWorldViewAssets(data);
    AddSampleWorldMapAssets(data);
    AddSampleBookingAssets(data);
    AddSampleKeypad(data);
    AddSampleTradeAssets(data);
    AddSampleEquipAssets(data);
    AddSampleItemWindowAssets(data);
    AddSampleMenuBarAssets(data);
    // ---- h54-chatroom ----
    // ---- h54-whisper ----
    // ---- h54-party ----
    AddSampleEmotionAssets(data);
    // ---- h54-companion ----
    // ---- h54-bankbook ----
    // ---- h54-tips ----
    // ---- h54-replay ----

    data["data/etcinfo.txt"] = SampleEtcInfo();
    for (const auto& [name, text] : BuildSampleScripts())
        (name.rfind("data/", 0) == 0 ? set.archive : set.disk)[name] = Bytes(text);
    set.disk["notice_patch.txt"] = Bytes(SampleNoticeText());
    // A waypoint list the navigation window's file button offers.
    set.disk["Navigationdata/sample_places.txt"] =
        Bytes("sample 60/60 Gate to the vale\r\nsample_vale 20/20 Vale landing\r\nvaldris 150/150 Market square\r\n");
    return set;
}

bool WriteSampleData(const std::string& archiveFolder, const std::string& clientFolder, std::string& error) {
    const SampleDataSet set = BuildSampleData();
    return WriteFileTree(archiveFolder, set.archive, error) && WriteFileTree(clientFolder, set.disk, error);
}

}  // namespace tal::tools
