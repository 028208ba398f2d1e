#pragma once
// What the server keeps of one connection: its stage and streams, and, for a
// player on the map, the character and every family's state of him.
#include "PracticeServer.h"

#include "PracticeAchievements.h"
#include "PracticeAttendance.h"
#include "PracticeBank.h"
#include "PracticeCaptcha.h"
#include "PracticeCashShop.h"
#include "PracticeCompanion.h"
#include "PracticeDealWords.h"
#include "PracticeEffectWords.h"
#include "PracticeEntryQueue.h"
#include "PracticeHomun.h"
#include "PracticeItemBoxes.h"
#include "PracticeItemMerge.h"
#include "PracticeItemResults.h"
#include "PracticeItemWindows.h"
#include "PracticeItems.h"
#include "PracticeLimitedTool.h"
#include "PracticeMakingLists.h"
#include "PracticeMemorial.h"
#include "PracticeNpc.h"
#include "PracticePartySettings.h"
#include "PracticeRecruit.h"
#include "PracticeRefine.h"
#include "PracticeRoulette.h"
#include "PracticeScenarioWords.h"
#include "PracticeSecondPassword.h"
#include "PracticeSkillTree.h"
#include "PracticeStatus.h"
#include "PracticeStorage.h"
#include "PracticeStores.h"
#include "PracticeSwapSets.h"
#include "PracticeVending.h"
#include "PracticeWebTokens.h"
#include "SampleMap.h"
#include "foundation/SecureZero.h"
#include "network/CPacketIdSequence.h"
#include "network/GamePackets.h"
#include "platform/Socket.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tal::practice {

enum class Stage { New, Account, Char, Map, Closing };

struct PracticeServer::Client {
    ~Client() {
        if (login) tal::SecureZero(login->password.data(), login->password.size());
        if (keypad) tal::SecureZero(keypad->packet.data(), keypad->packet.size());
    }
    // The second map speaks the older forms of the packets that have two, as an older server would.
    bool SpeaksOlderForms() const { return mapName == tal::tools::kSampleSecondMap; }
    bool LoggedIn() const { return (stage == Stage::Char && accountId != 0) || (stage == Stage::Map && character); }
    // When the connection's account login or keypad request is due to be checked; none waiting: empty.
    std::optional<uint32_t> CheckDue() const {
        if (login) return login->due;
        if (keypad) return keypad->due;
        return std::nullopt;
    }

    tal::platform::SocketHandle socket = tal::platform::kNoSocket;
    std::vector<uint8_t> in, out;
    Stage stage = Stage::New;
    CPacketIdSequence sequence;
    uint32_t source = 0;
    // Before a login this stays the time of the connect: only a logged-in
    // player's packets keep a connection alive.
    uint32_t lastHeard = 0;
    uint32_t accountId = 0;
    uint32_t sessionId = 0;     // the first login id this connection showed
    bool keepsSession = false;  // handed over to the next stage: its end is no logout
    uint32_t closeAt = 0;       // closing: dropped then, unless the peer leaves first
    // The connection's one account login, until its turn to be checked.
    struct PendingLogin {
        std::string account;
        std::array<char, tal::net::kPasswordField + 1> password{};
        uint32_t due = 0;
        bool knownName = true;  // an account of the store has the name
    };
    std::optional<PendingLogin> login;
    // A copy: the store may move its records while the player plays.
    std::optional<tal::net::CharacterRecord> character;
    bool onMap = false;
    bool ready = false;  // the map is loaded: it sees actors
    int x = 0, y = 0;
    std::string mapName;  // the practice map the player is on; empty: the first
    PracticeItems items;  // the character's, for this connection
    uint32_t statusEndsAt = 0;  // the entry status's end is due (0: none runs)
    bool dead = false;          // fallen: only a restart at the save point raises it
    StoreSearchSession storeSearch;
    MemorialSequence memorial;
    tal::practice::NpcTalk npcTalk;  // where the keeper's conversation stands
    SecondPwdSession secondPwd;
    // A keypad request waiting its turn among the checks, each a long hash;
    // what the client sent after it waits behind it.
    struct PendingKeypad {
        std::vector<uint8_t> packet;
        uint32_t due = 0;
    };
    std::optional<PendingKeypad> keypad;
    tal::practice::PracticeStatus status;  // parameters, points, experience
    tal::practice::ItemWindowSession itemWindows;
    tal::practice::ScenarioMemory scenarios;  // the family scenarios' state between words
    bool friendsTold = false;  // his friends heard him arrive
    bool compactGuild = false;  // "!roster": the guild's members in the compact records
    // What the item and deal words offered, until the client's choice.
    tal::practice::CardSession cards;
    tal::practice::MakingSession making;
    tal::practice::ItemMergeSession merge;
    tal::practice::DealWordSession dealWords;
    tal::practice::PracticeStorage storage;
    tal::practice::PracticeStall stall;  // the cart and the stall opened from it
    tal::practice::RefineBench refineBench;  // the refiner's turns, the smith's open menu
    tal::practice::PracticeCashShop cashShop;  // the account's balances and the limited stock
    tal::practice::PracticeSwapSets swapSets;  // the prepared set the exchange wears
    tal::practice::ItemBoxSession itemBoxes;
    bool boxItemsGiven = false;  // after the book, at the first map entry
    tal::practice::PracticeAchievements achievements;  // the character's states and claims
    int16_t marshHunted = 1;  // the marsh quest's hopper count
    tal::practice::PracticeRoulette roulette;  // the balances, the row and the last win
    tal::practice::PracticeSkillTree skillTree;  // the learned levels and the points left
    tal::practice::PracticeAttendance attendance;  // the days checked and the mileage points
    bool welcomed = false;  // the post's welcome mail came once
    std::optional<tal::practice::WebFacts> webFacts;  // as last written for the web service
    tal::practice::PracticeCaptcha captcha;  // the question put, the registration under way
    tal::practice::PracticeLimitedTool limitedTool;  // the tool's entries by item id
    uint32_t partyLeader = 0;  // the account leading the shared party joined; 0: a party of one
    tal::practice::RecruitDesk recruitDesk;  // applications to this player's party, unanswered
    tal::practice::EntryQueueSession entryQueue;
    uint8_t questStep = 0;  // where the next "!quest" takes the ferry quest
    tal::practice::EffectWalk effectWalk;  // where the next "!effects" goes on
    // ---- chat rooms ----
    // ---- whispers ----
    // ---- party settings and emotions ----
    tal::practice::PartyOptions partyOptions;  // of the player's party of one
    // ---- companions and monster information ----
    tal::practice::PetSession pet;
    tal::practice::HomunSession homun;
    tal::practice::MercenarySession merc;
    // ---- the bank and the book ----
    // Made with the bag: the character carries a book to read.
    bool bookGiven = tal::practice::GivePracticeBook(items);
    // ---- tips ----
    // ---- replays ----
};


template <typename Out>
void PracticeServer::DeliverOuts(const std::vector<Out>& outs) {
    for (const Out& out : outs)
        if (Client* to = OnMapClient(out.to)) Queue(*to, out.bytes);
}

}  // namespace tal::practice
