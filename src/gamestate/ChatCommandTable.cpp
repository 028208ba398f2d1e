// The chat command table: every spelling of every command word, with the
// command-list window's three short lists.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "foundation/StringUtils.h"
#include "script/MsgStr.h"

#include <algorithm>
#include <cstring>

namespace {

// One spelling and the command id it stands for. The spelling comes from `text` or, when that is
// null, from message `msg`, so the spelling of a message row is known only once
// BuildChatCommandTable runs. Several rows may share an id, as "/sit" and "/dkswrl" share 22.
struct CommandWord {
    const char* text;  // null: the text of message `msg`
    // Read only when `text` is null; rows with a literal spelling hold 0 here.
    int msg;
    // What FindChatCommand returns for this spelling. Some numbers absent here, such as 18 and 19,
    // belong to the rules that ParseChatCommand tries before it turns to this table.
    int id;
    // True leaves the row out when the host reports server type 3, as for "/noshift" and its short
    // form "/ns". The check is made while the table is built, not at lookup.
    bool notServerType3;
};

// In the order they are appended: of a text given twice, the first entry wins.
constexpr CommandWord kCommandWords[] = {
    {"/stat", 0, 2, false},
    {"/killall", 0, 5, false},
    {"/wjqthrwk", 0, 6, false},
    {"/snrn", 0, 6, false},
    {"/who", 0, 6, false},
    {"/w", 0, 6, false},
    {"/\xC1\xA2\xBC\xD3\xC0\xDA", 0, 6, false},
    {"/\xB4\xA9\xB1\xB8", 0, 6, false},
    {"/\xA4\xB8", 0, 6, false},
    {"/\xC1\xC8", 0, 6, false},
    {"/dmadkr", 0, 7, false},
    {"/bgm", 0, 7, false},
    {"/\xC0\xBD\xBE\xC7", 0, 7, false},
    {"/\xA4\xD0\xC8\xE5", 0, 7, false},
    {"/effect", 0, 8, false},
    {"/dlvprxm", 0, 8, false},
    {"/\xC0\xCC\xC6\xE5\xC6\xAE", 0, 8, false},
    {"/whkvy", 0, 9, false},
    {"/wkdth", 0, 9, false},
    {"/where", 0, 9, false},
    {"/\xC1\xC2\xC7\xA5", 0, 9, false},
    {"/\xC0\xE5\xBC\xD2", 0, 9, false},
    {"/skip", 0, 10, false},
    {"/\xB3\xAA\xA4\xC1\xA4\xC4", 0, 10, false},
    {"/sound", 0, 11, false},
    {"/gyrhkdma", 0, 11, false},
    {"/\xC8\xBF\xB0\xFA\xC0\xBD", 0, 11, false},
    {"/help", 0, 14, false},
    {"/h", 0, 14, false},
    {"/\xA4\xC7", 0, 14, false},
    {"/ex", 0, 15, false},
    {"/\xC2\xF7\xB4\xDC", 0, 15, false},
    {"/exall", 0, 16, false},
    {"/\xC2\xF7\xB4\xDC\xC0\xFC\xBA\xCE", 0, 16, false},
    {"/inall", 0, 17, false},
    {"/\xC7\xD8\xC1\xA6\xC0\xFC\xBA\xCE", 0, 17, false},
    {"/stand", 0, 21, false},
    {"/tjrl", 0, 21, false},
    {"/\xBC\xAD\xB1\xE2", 0, 21, false},
    {"/\xA4\xA4\xA4\xB5\xB9\xB6", 0, 21, false},
    {"/sit", 0, 22, false},
    {"/dkswrl", 0, 22, false},
    {"/\xBE\xC9\xB1\xE2", 0, 22, false},
    {"/\x86n", 0, 22, false},
    {"/coxldqkd", 0, 23, false},
    {"/chat", 0, 23, false},
    {"/\xC3\xA4\xC6\xC3\xB9\xE6", 0, 23, false},
    {"/\xC3\xCE\xA4\xB5", 0, 23, false},
    {"/q", 0, 24, false},
    {"/\xA4\xB2", 0, 24, false},
    {"/xkfxhl", 0, 27, false},
    {"/leave", 0, 27, false},
    {"/\xC5\xBB\xC5\xF0", 0, 27, false},
    {nullptr, 544, 29, false},  // /!
    {nullptr, 545, 30, false},  // /?
    {"/delight", 0, 31, false},
    {"/rlQma", 0, 31, false},
    {nullptr, 546, 31, false},  // message 546
    {"/\xA4\xA1", 0, 31, false},
    {"/heart", 0, 32, false},
    {"/gkxm", 0, 32, false},
    {nullptr, 547, 32, false},  // message 547
    {"/sweat", 0, 33, false},
    {"/Eka", 0, 33, false},
    {nullptr, 549, 33, false},  // message 549
    {"/aha", 0, 34, false},
    {"/dkgk", 0, 34, false},
    {nullptr, 550, 34, false},  // message 550
    {"/fret", 0, 35, false},
    {"/Wkwmd", 0, 35, false},
    {nullptr, 551, 35, false},  // message 551
    {"/ghk", 0, 36, false},
    {"/anger", 0, 36, false},
    {nullptr, 552, 36, false},  // message 552
    {"/money", 0, 37, false},
    {"/ehs", 0, 37, false},
    {nullptr, 553, 37, false},  // message 553
    {nullptr, 554, 38, false},  // /...
    {"/rkdnl", 0, 39, false},
    {"/gawi", 0, 39, false},
    {"/\xB0\xA1\xC0\xA7", 0, 39, false},
    {"/wnajr", 0, 40, false},
    {"/bawi", 0, 40, false},
    {"/qkdnl", 0, 40, false},
    {"/\xC1\xD6\xB8\xD4", 0, 40, false},
    {"/\xB9\xD9\xC0\xA7", 0, 40, false},
    {"/qh", 0, 41, false},
    {"/bo", 0, 41, false},
    {"/\xBA\xB8", 0, 41, false},
    {"/tip", 0, 42, false},
    {"/\xBB\xFE\xA4\xC4", 0, 42, false},
    {"/rldjr", 0, 43, false},
    {"/memo", 0, 43, false},
    {"/\xB1\xE2\xBE\xEF", 0, 43, false},
    {"/skillsnap", 0, 45, false},
    {"/tmzlftmsoq", 0, 45, false},
    {"/\xB3\xAA\xA4\xC1\xA4\xD3\xA4\xD3\xB4\xA9\xB8\xDE", 0, 45, false},
    {"/\xBD\xBA\xC5\xB3\xBD\xBA\xB3\xC0", 0, 45, false},
    {"/snap", 0, 46, false},
    {"/tmsoq", 0, 46, false},
    {"/\xB4\xA9\xB8\xDE", 0, 46, false},
    {"/\xBD\xBA\xB3\xC0", 0, 46, false},
    {"/itemsnap", 0, 47, false},
    {"/dkdlxpatmsoq", 0, 47, false},
    {"/\xA4\xC1\xA4\xB5\xB5\xE5\xB4\xA9\xB8\xDE", 0, 47, false},
    {"/\xBE\xC6\xC0\xCC\xC5\xDB\xBD\xBA\xB3\xC0", 0, 47, false},
    {"/rkfanfl", 0, 51, false},
    {"/savechat", 0, 51, false},
    {"/\xB0\xA5\xB9\xAB\xB8\xAE", 0, 51, false},
    {"/miss", 0, 53, false},
    {"/camera", 0, 54, false},
    {"/tp", 0, 59, false},
    {"/fog", 0, 60, false},
    {"/objlight", 0, 65, false},
    {nullptr, 555, 66, false},  // message 555
    {"/\xA4\xA3", 0, 66, false},
    {nullptr, 556, 67, false},  // message 556
    {nullptr, 557, 68, false},  // message 557
    {"/sorry", 0, 68, false},
    {nullptr, 558, 69, false},  // message 558
    {"/\xC7\xCF\xC7\xCF", 0, 69, false},
    {"/\xA4\xB7", 0, 69, false},
    {"/smile", 0, 69, false},
    {nullptr, 559, 70, false},  // message 559
    {nullptr, 560, 71, false},  // message 560
    {nullptr, 561, 72, false},  // message 561
    {"/\xBF\xF8\xC3\xF2", 0, 72, false},
    {"/\xA4\xBA", 0, 72, false},
    {nullptr, 562, 73, false},  // message 562
    {nullptr, 563, 74, false},  // message 563
    {"/\xA4\xBE", 0, 74, false},
    {nullptr, 564, 75, false},  // message 564
    {"/o", 0, 75, false},
    {nullptr, 565, 76, false},  // message 565
    {"/x", 0, 76, false},
    {nullptr, 566, 77, false},  // message 566
    {"/\xA4\xBA\xA4\xBA", 0, 77, false},
    {"/help", 0, 77, false},
    {nullptr, 567, 78, false},  // message 567
    {nullptr, 548, 79, false},  // message 548
    {nullptr, 568, 80, false},  // message 568
    {nullptr, 569, 81, false},  // message 569
    {"/\xC5\xB1", 0, 81, false},
    {"/\xA4\xBB", 0, 81, false},
    {"/\xC4\xC9\xC4\xC9", 0, 81, false},
    {nullptr, 570, 82, false},  // message 570
    {nullptr, 571, 83, false},  // message 571
    {nullptr, 572, 84, false},  // message 572
    {"/\xB2\xF4\xB4\xF6", 0, 85, false},
    {nullptr, 573, 85, false},  // message 573
    {"/emotion", 0, 86, false},
    {"/\xC0\xCC\xB8\xF0\xBC\xC7", 0, 86, false},
    {"/autosavechat", 0, 102, false},
    {"/noshift", 0, 103, true},
    {"/ns", 0, 103, true},
    {"/aura", 0, 104, false},
    {"/aura2", 0, 105, false},
    {"/noctrl", 0, 107, true},
    {"/nc", 0, 107, true},
    {"/doridori", 0, 108, false},
    {"/bingbing", 0, 109, false},
    {"/bangbang", 0, 110, false},
    {"/skillfail", 0, 111, false},
    {"/sf", 0, 111, false},
    {"/notalkmsg", 0, 112, false},
    {"/nm", 0, 112, false},
    {"/set1", 0, 113, false},
    {"/clipmouse", 0, 116, false},
    {"/lightmap", 0, 117, false},
    {"/quickspell", 0, 118, false},
    {"/q1", 0, 118, false},
    {"/quickspell2", 0, 119, false},
    {"/q2", 0, 119, false},
    {"/q3", 0, 120, false},
    {nullptr, 772, 121, false},  // message 772
    {"/\xA4\xB9", 0, 121, false},
    {"/e1", 0, 121, false},
    {nullptr, 773, 122, false},  // message 773
    {"/e2", 0, 122, false},
    {nullptr, 774, 123, false},  // message 774
    {"/e3", 0, 123, false},
    {nullptr, 775, 124, false},  // message 775
    {"/e4", 0, 124, false},
    {nullptr, 776, 125, false},  // message 776
    {"/\xBA\xCE", 0, 125, false},
    {"/e5", 0, 125, false},
    {nullptr, 777, 126, false},  // message 777
    {"/e6", 0, 126, false},
    {nullptr, 778, 127, false},  // message 778
    {"/\xBF\xA5", 0, 127, false},
    {"/e7", 0, 127, false},
    {nullptr, 779, 128, false},  // message 779
    {"/e8", 0, 128, false},
    {nullptr, 780, 129, false},  // message 780
    {"/e9", 0, 129, false},
    {nullptr, 781, 130, false},  // message 781
    {"/\xA4\xB8", 0, 130, false},
    {"/e10", 0, 130, false},
    {nullptr, 782, 131, false},  // message 782
    {"/\xA4\xBA\xA4\xBB", 0, 131, false},
    {"/e11", 0, 131, false},
    {nullptr, 783, 132, false},  // message 783
    {"/\xC7\xC7", 0, 132, false},
    {"/e12", 0, 132, false},
    {"/battlemode", 0, 133, false},
    {"/bm", 0, 133, false},
    {"/notrade", 0, 134, false},
    {"/nt", 0, 134, false},
    {"/set2", 0, 136, false},
    {"/window", 0, 139, false},
    {"/wi", 0, 139, false},
    {"/loading", 0, 143, false},
    {"/blacksmith", 0, 144, false},
    {"/alchemist", 0, 145, false},
    {"/notalkmsg2", 0, 146, false},
    {"/nm2", 0, 146, false},
    {"/lv", 0, 147, false},
    {"/sp", 0, 148, false},
    {"/stormfist", 0, 150, false},
    {"/\xC0\xDA\xB5\xBF\xC0\xC0\xB4\xE4", 0, 151, false},
    {"/automsg", 0, 151, false},
    {"/am", 0, 151, false},
    {nullptr, 945, 152, false},  // message 945
    {"/e13", 0, 152, false},
    {nullptr, 946, 153, false},  // message 946
    {"/e14", 0, 153, false},
    {nullptr, 947, 154, false},  // message 947
    {"/\xC7\xD1\xBC\xFB", 0, 154, false},
    {"/e15", 0, 154, false},
    {nullptr, 948, 155, false},  // message 948
    {"/e16", 0, 155, false},
    {nullptr, 949, 156, false},  // message 949
    {"/\xBD\xC3\xB2\xF8\xBD\xC3\xB2\xF8", 0, 156, false},
    {"/e17", 0, 156, false},
    {nullptr, 950, 157, false},  // message 950
    {"/e18", 0, 157, false},
    {"/otl", 0, 157, false},
    {nullptr, 951, 158, false},  // message 951
    {"/dice", 0, 158, false},
    {"/e19", 0, 158, false},
    {"/pk", 0, 159, false},
    {"/traceai", 0, 160, false},
    {"/hw", 0, 161, false},
    {"/\xA4\xC7\xA4\xB8", 0, 161, false},
    {"/\xC8\xA3\xB9\xAE\xC1\xF6\xB4\xC9", 0, 162, false},
    {"/hoai", 0, 162, false},
    {"/loginout", 0, 163, false},
    {"/li", 0, 163, false},
    {"/set3", 0, 164, false},
    {"/shopping", 0, 165, false},
    {"/sh", 0, 165, false},
    {"/\xB7\xAF\xBA\xEA", 0, 169, false},
    {"/e20", 0, 169, false},
    {"/minigame", 0, 171, false},
    {"/\xBF\xEB\xBA\xB4\xC1\xF6\xB4\xC9", 0, 172, false},
    {"/merai", 0, 172, false},
    {"/cn", 0, 179, false},
    {"/\xC3\xCA\xB4\xEB\xBC\xF6\xB6\xF4", 0, 180, false},
    {"/accept", 0, 180, false},
    {"/\xC3\xCA\xB4\xEB\xB0\xC5\xBA\xCE", 0, 181, false},
    {"/refuse", 0, 181, false},
    {"/\xC0\xE5\xBA\xF1\xB0\xF8\xB0\xB3", 0, 183, false},
    {"/wkdqlrhdro", 0, 183, false},
    {"/eqopen", 0, 183, false},
    {"/battlechat", 0, 184, false},
    {"/\xC0\xFC\xC0\xE5", 0, 184, false},
    {"/e27", 0, 185, false},
    {"/\xC8\xEC", 0, 185, false},
    {"/hum", 0, 185, false},
    {"/e28", 0, 186, false},
    {"/\xB8\xDB", 0, 186, false},
    {"/abs", 0, 186, false},
    {"/e29", 0, 187, false},
    {"/\xBF\xF3", 0, 187, false},
    {"/oops", 0, 187, false},
    {"/e30", 0, 188, false},
    {"/\xC0\xA1", 0, 188, false},
    {"/spit", 0, 188, false},
    {"/e31", 0, 189, false},
    {"/\xC5\xBB\xB7\xC2", 0, 189, false},
    {"/ene", 0, 189, false},
    {"/e32", 0, 190, false},
    {"/\xB0\xF8\xC8\xB2", 0, 190, false},
    {"/panic", 0, 190, false},
    {"/e33", 0, 191, false},
    {"/\xC0\xA7\xBD\xBA\xC6\xDB", 0, 191, false},
    {"/whisp", 0, 191, false},
    {"/tingonly", 0, 193, false},
    {"/\xBB\xF3\xC5\xC2\xC1\xA4\xBA\xB8", 0, 199, false},
    {"/stateinfo", 0, 199, false},
    {"/show_addressbar", 0, 203, false},
    {"/buildinfo", 0, 205, false},
    {"/monsterhp", 0, 211, false},
    {"/\xA4\xD1\xA4\xC0\xA4\xCC\xA4\xA4\xA4\xB5\xA4\xA7\xB0\xED\xA4\xC4", 0, 211, false},
    {nullptr, 2861, 221, false},  // /minimap
    {"/viewpointvalue", 0, 225, false},
    {"/mable", 0, 238, false},
    {nullptr, 3513, 239, false},  // /zoom
    {nullptr, 3532, 241, false},  // /frame
};

// A row of the short list shown to the player. It plays no part in recognising a typed word, so a
// command added here must also be known to kCommandWords or to the parser's rules.
struct ListedCommand {
    // Must be written in lower case: BuildChatCommandTable uses the same text as the entry's key
    // without lowering it.
    const char* text;
    // Repeats the id the typed word yields, so both places have to change together: "/sit" is 22
    // here and in kCommandWords.
    int id;
};

// The order here is the order of m_chatCommandList, which is filled row by row and not sorted.
// "/hi" has no row in kCommandWords; its id 149 matches the parser rule that handles the greeting.
constexpr ListedCommand kCommandList[] = {
    {"/stormfist", 150}, {"/hi", 149},      {"/blacksmith", 144}, {"/alchemist", 145}, {"/help", 14},
    {"/sit", 22},        {"/stand", 21},    {"/q", 24},           {"/leave", 27},      {"/where", 9},
    {"/memo", 43},       {"/chat", 23},     {"/savechat", 51},    {"/doridori", 108},  {"/bangbang", 110},
    {"/bingbing", 109},  {"/ex", 15},       {"/inall", 17},       {"/exall", 16},
};

// One window shortcut with two alternative labels and a single key. Only one of the labels reaches
// m_windowShortcutList, chosen by service type when the lists are built.
struct Shortcut {
    // The label for every service type except 12.
    const char* label;
    // Replaces `label` when the service type is 12. The bytes are passed on unconverted, so
    // whatever draws them has to read them in that code page.
    const char* labelService12;  // code page 1252, as stored
    // The letter alone, without the modifier; the "Alt + " prefix is added when the key texts are
    // built. It does not depend on the service type.
    char key;
};

// Row order decides the index in both m_windowShortcutList and m_windowShortcutKeyTexts, so moving
// a row moves its label and its key text together. No letter is used by two rows.
constexpr Shortcut kWindowShortcuts[] = {
    {"Chat", "Sala de Chat", 'C'},
    {"Status", "Atributos", 'A'},
    {"DetailLevel", "Detalhes", 'D'},
    {"Option", "Configura\xE7\xE3o", 'O'},
    {"Items", "Invent?io", 'E'},
    {"Merchant", "Carrinho", 'W'},
    {"Skill", "Habilidades", 'S'},
    {"Equipment", "Equipamentos", 'Q'},
    {"BasicInfo", "Inf. B?icas", 'V'},
    {"Guild", "Cl?", 'G'},
    {"PartySetting", "Conf. Grupo", 'P'},
    {"FriendOption", "Conf. Contatos", 'I'},
    {"Messenger", "Grupo", 'Z'},
    {"WhisperList", "Contatos", 'H'},
    {"Emotion", "Atalhos", 'M'},
    {"EmotionList", "Lista Emoticons", 'L'},
    {"PetInfo", "Bicho de Est.", 'J'},
};

// Takes its argument by value, so the caller keeps the original spelling and gets a lowered copy.
// The table needs both: the text as written and the key that searches compare.
std::string Lowered(std::string text) {
    StrLowerMbcs(text);
    return text;
}

}  // namespace

// Rebuilds four lists from the constant tables, the message texts and the host's server and
// service types. These are read here and not again at lookup, so a change in any of them shows
// only after another call. Until the first call FindChatCommand has an empty table to search and
// answers kChatNoCommand.
void CGameState::BuildChatCommandTable() {
    // Emptying all four lists first lets the method run again without doubling the entries.
    m_chatCommandTable.clear();
    m_chatCommandList.clear();
    m_windowShortcutList.clear();
    m_windowShortcutKeyTexts.clear();

    tal::GameStateHost& host = tal::GetGameStateHost();
    // Read once before the loop, so that every row is judged by the same server type.
    const bool serverType3 = host.GetServerType() == 3;
    for (const CommandWord& word : kCommandWords) {
        // A skipped row leaves no entry behind, so on server type 3 "/noctrl" gets no id from its
        // row.
        if (word.notServerType3 && serverType3) continue;
        // Message rows take their spelling from the message table at this point; literal rows
        // never touch it.
        std::string text = word.text ? word.text : GetMsgStringEntry(word.msg);
        // The key has to be made before the next statement moves `text` away. Lowering gives
        // "/rlQma" the key "/rlqma", which is what the parser searches for, since it lowers the
        // typed word too.
        std::string key = Lowered(text);
        m_chatCommandTable.push_back({std::move(text), word.id, std::move(key)});
    }
    // FindChatCommand searches by halving and needs the entries ordered by key. The sort must be
    // stable because some spellings occur twice: "/help" is appended with id 14 and later with id
    // 77, and keeping that order makes the lookup find 14. A plain std::sort could leave either
    // one in front.
    std::stable_sort(m_chatCommandTable.begin(), m_chatCommandTable.end(),
                     [](const ChatCommandEntry& a, const ChatCommandEntry& b) { return a.key < b.key; });

    // The spelling serves as both text and key, since these rows are already in lower case. The
    // list keeps its written order, so it must not be searched the way m_chatCommandTable is.
    for (const ListedCommand& command : kCommandList) m_chatCommandList.push_back({command.text, command.id, command.text});

    // The service type is a different setting from the server type above: it selects labels and
    // leaves the command words alone.
    const bool service12 = host.GetServiceType() == 12;
    for (const Shortcut& shortcut : kWindowShortcuts) {
        // This push and the next must stay paired, because entry i of one list belongs to entry i
        // of the other.
        m_windowShortcutList.push_back({service12 ? shortcut.labelService12 : shortcut.label, shortcut.key});
        // The first row, with key 'C', gives "Alt + C". The explicit std::string makes the +
        // append the character; added to a bare literal, a char would shift the pointer instead.
        m_windowShortcutKeyTexts.push_back(std::string("Alt + ") + shortcut.key);
    }
}

// Finds the id of a command word by binary search for an exact key. The word must already be in
// lower case, as ParseChatCommand passes it: "/sit" gives 22, but "/Sit" would not match that key.
// A null or unknown word gives kChatNoCommand.
int CGameState::FindChatCommand(const char* word) const {
    if (!word) return kChatNoCommand;
    const std::string key(word);
    // Yields the first entry whose key is not less than the word. Among equal keys that is the one
    // appended first, thanks to the stable sort. The comparison has to order keys exactly as the
    // sort does.
    auto it = std::lower_bound(m_chatCommandTable.begin(), m_chatCommandTable.end(), key,
                               [](const ChatCommandEntry& entry, const std::string& k) { return entry.key < k; });
    // The end test must come first, as a word greater than every key leaves nothing to
    // dereference. The equality test is needed because an absent word lands on the next greater
    // key, as a mere beginning such as "/si" does.
    return it != m_chatCommandTable.end() && it->key == key ? it->id : kChatNoCommand;
}
