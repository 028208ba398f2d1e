/*
 * Turns a chat line into a scenario: FindScenarioWord looks up its first word in the table, and
 * PlayScenario gathers the speaker into a ScenarioPlayer, runs the word's handler and passes on
 * the packets of its reply. A handler is given only that struct, the speaker's ScenarioMemory and
 * the argument, and its reply goes out after it has returned. Changes to the character, the bag
 * and the open sessions are made in place through pointers, so PlayScenario looks afterwards at
 * what has to be saved or told to the guild.
 */
#include "PracticeScenarioWords.h"

#include "PracticeActorStatusWords.h"
#include "PracticeChance.h"
#include "PracticeClient.h"
#include "PracticeCrowd.h"
#include "PracticeDealWords.h"
#include "PracticeEffectWords.h"
#include "PracticeFieldWords.h"
#include "PracticeGroundWords.h"
#include "PracticeGuild.h"
#include "PracticeItemMerge.h"
#include "PracticeItemNews.h"
#include "PracticeItemResults.h"
#include "PracticeLookNotices.h"
#include "PracticeMakingLists.h"
#include "PracticeNaviWords.h"
#include "PracticeNoticeWords.h"
#include "PracticeProgressNotices.h"
#include "PracticeRecoveryNotices.h"
#include "PracticeRewardWords.h"
#include "PracticeSocialWords.h"

namespace tal::practice {

// The table is built on the first call and lives until the program ends, so the pointers
// FindScenarioWord gives out into it stay valid.
const std::vector<ScenarioWord>& ScenarioWords() {
    // Each row holds the word with its exclamation mark, its family, what the player sees, and the
    // handler. The lookup runs from the top and stops at the first match, so of a word entered
    // twice only the upper row would ever run. Forms such as "!ping off" need no row of their own:
    // "!ping" is matched and its handler gets "off".
    static const std::vector<ScenarioWord> words = {
        {"!rest", "recovery and small notices", "HP and SP filled, the amounts over the character", Rest},
        {"!cast", "recovery and small notices", "the wanderer casts at the speaker", NeighbourCast},
        {"!warpchoice", "recovery and small notices", "the warp chooser", WarpChoice},
        {"!partynews", "recovery and small notices", "the speaker's own record in the party window", PartyNews},
        {"!actioncheck", "recovery and small notices", "an action refused, in the chat", ActionCheck},
        {"!rates", "item change and broadcast", "the world's rates over the screen and in the chat", Rates},
        {"!temper", "item change and broadcast", "the blade refined one step, announced to the map", Temper},
        {"!drop", "item change and broadcast", "a tonic on the ground beside the speaker", DropTonic},
        {"!chance", "chance confirmation", "the chance of a temper, in a box: yes tempers the blade", Chance},
        {"!who", "notices and sounds", "how many play on the map (\"!who names\": who they are)", Who},
        {"!ping", "notices and sounds", "the speaker's cell marked on the mini map (\"!ping off\" unmarks it)", Ping},
        {"!bell", "notices and sounds", "a bell rung at the speaker", Bell},
        {"!echo", "notices and sounds", "a value asked back from the client; a line when it came", Echo},
        {"!gauge", "notices and sounds", "the nearest monster's HP in the balloon over the screen", Gauge},
        {"!feel", "notices and sounds", "the map offered as place N; taken, it is told in the balloon", Feel},
        {"!dye", "look and status", "the speaker's hair in colour N", Dye},
        {"!ail", "look and status", "an ailment in the speaker's state (\"!ail off\" clears it)", Ail},
        {"!range", "look and status", "the attack range the client reckons with", Range},
        {"!stats", "look and status", "the six base stats restated", BaseStats},
        {"!display", "progress and settings", "the equipment display settings, in the chat and the equipment window", DisplaySettings},
        {"!cooldown", "progress and settings", "the strike's cooldown on the shortcut bar (\"!cooldown all\": every cooldown)", StrikeCooldown},
        {"!gain", "progress and settings", "a line of experience gained", Gain},
        {"!notice", "progress and settings", "a line of the message table with the text said", Notice},
        {"!spells", "progress and settings", "the skills to choose from", SkillChoice},
        {"!learn", "progress and settings", "a skill more in the speaker's list", LearnSkill},
        {"!borrow", "progress and settings", "a skill lent for a while", BorrowSkill},
        {"!train", "progress and settings", "the homunculus's and the mercenary's first skill one level up", TrainCompanions},
        {"!spheres", "actor status and effects", "N spirit spheres circle the speaker (\"!spheres 0\": none)", Spheres},
        {"!status", "actor status and effects", "a timed status on the speaker (\"!status off\" ends it)", TimedStatus},
        {"!clone", "actor status and effects", "the speaker's likeness beside him (\"!clone off\" takes it away)", Likeness},
        {"!sweep", "actor status and effects", "the speaker's likeness, dropped tonic and neighbours gone at once", Sweep},
        {"!crowd", "actor appearance", "three neighbours appearing, standing and walking, in the forms of the map's age", Crowd},
        {"!orbs", "actor status and effects", "N orbs round the speaker", Orbs},
        {"!rings", "actor status and effects", "N spheres round the speaker, replacing what circled him", Rings},
        {"!hold", "actor status and effects", "the wanderer holds the speaker (\"!hold off\" lets go)", Hold},
        {"!mark", "actor status and effects", "the speaker's marks (\"!mark off\" clears them)", Marks},
        {"!say", "actor status and effects", "a line over the speaker's head", SayOverHead},
        {"!pose", "actor status and effects", "the speaker's state words restated", Pose},
        {"!number", "actor status and effects", "a number over the speaker's head", NumberOverHead},
        {"!nudge", "actor status and effects", "the speaker nudged", Nudge},
        {"!signal", "actor status and effects", "the speaker's signal", Signal},
        {"!flash", "actor status and effects", "the crowd flash on the speaker", Flash},
        {"!trap", "ground units", "a hidden trap beside the speaker (\"!trap spring\" shows it, \"!trap off\" lifts it)", Trap},
        {"!scrawl", "ground units", "the text said written on the speaker's cell", Scrawl},
        {"!aim", "travel and targets", "the cursor waits for a target, in mode N of four", Aim},
        {"!pass", "travel and targets", "a travel pass of N days (\"!pass off\" revokes it)", TravelPass},
        {"!ward", "travel and targets", "the warding status on the speaker (\"!ward off\" lifts it)", Ward},
        {"!ship", "travel and targets", "the airship window's answer N (0 closes it)", ShipAnswer},
        {"!guide", "travel and targets", "the speaker's guide named", Guide},
        {"!arrived", "travel and targets", "the guidance ended, in the chat", GuideEnded},
        {"!clan", "clan, cards and questions", "the practice clan joined again (\"!clan off\" leaves it)", ClanMembership},
        {"!namecard", "clan, cards and questions", "the speaker's name card restated (\"!namecard TEXT\": its tag)", NameCard},
        {"!propose", "clan, cards and questions", "the wanderer asks the speaker to wed him, in a box", Propose},
        {"!adopt", "clan, cards and questions", "the wanderer asks to adopt the speaker, in a box", Adopt},
        {"!quiver", "item results", "fifty arrows in the bag, readied", Quiver},
        {"!ammo", "item results", "ammunition notice N (0 to 3) in the chat", AmmoNotice},
        {"!scroll", "item results", "item-skill notice N (0 to 3) in the chat and over the screen", ItemSkillNotice},
        {"!card", "item results", "a card in the bag; using it offers the blades it fits", GiveCard},
        {"!socket", "item results", "a card of the bag set into the worn cap (\"!socket off\" breaks the last off)", Socket},
        {"!arrows", "item windows", "the arrows to make, for 100 florin", OfferArrows},
        {"!craft", "item windows", "the goods of making kind N (1 to 3), for 100 florin", OfferMaking},
        {"!eggs", "item windows", "a pet egg in the bag and the eggs to hatch", OfferEgg},
        {"!carts", "item windows", "the carts to pull, in the form of the map's age", OfferCarts},
        {"!herbs", "item windows", "herbs in two small stacks", GiveHerbs},
        {"!merge", "item windows", "the stacks that can be joined", OfferMerge},
        {"!pointshop", "deals", "the cash-point shop with the account's two balances", OpenPointShop},
        {"!convert", "deals", "the blades of the bag to convert into florin", OpenConversion},
        {"!cashshop", "deals", "the cash shop as an NPC opens it (said again: closed)", OpenCashShopByNpc},
        {"!topup", "deals", "N cash more (1 to 1,000), in the open cash shop", TopUp},
        {"!coins", "rewards and resets", "N coins more (1 to 100) for the roulette", Coins},
        {"!unswap", "rewards and resets", "the prepared swap set emptied", Unswap},
        {"!event", "rewards and resets", "event notice N (0 to 2) in the chat", EventNotice},
        {"!reach", "the field around", "the nearest monster is out of reach: the speaker goes for it", Reach},
        {"!mire", "the field around", "the cell east of the speaker blocked (\"!mire N\": of kind N, \"!mire off\": as it was)", Mire},
        {"!summon", "the field around", "a summoned helper asked for: none is found, in the chat", Summon},
        {"!herald", "the field around", "the text said handed on as the herald's notice", Herald},
        {"!caution", "the field around", "the chat opened with the fixed caution line", Caution},
        {"!health", "the field around", "the nearest monster's HP as a gauge of twentieths over it", Health},
        {"!bolt", "the field around", "the neighbour's bolt hits the speaker (on the second map his own)", Bolt},
        {"!burst", "the field around", "the neighbour's burst on the speaker's cell", Burst},
    };
    return words;
}

// Only the first space splits the line: "!coins 50" gives "!coins" and "50", while "!notice good
// day" keeps "good day" whole. The argument is written only on a match, so after a null result it
// still holds what the caller had in it.
const ScenarioWord* FindScenarioWord(const std::string& line, std::string& argument) {
    const size_t space = line.find(' ');
    // Without a space the position is npos, and substr then takes the whole line as the word.
    const std::string word = line.substr(0, space);
    // The match is exact, letter case included, so neither "!Coins" nor "!coin" finds "!coins".
    for (const ScenarioWord& entry : ScenarioWords())
        if (word == entry.word) {
            // A space at the very end gives an empty argument, just as no space does, because
            // substr may start at the line's length. A second space stays in the argument:
            // "!coins" followed by two spaces and 50 passes on " 50" with its leading space.
            argument = space == std::string::npos ? std::string() : line.substr(space + 1);
            return &entry;
        }
    return nullptr;
}

// The client must already hold a character, as it is dereferenced without a test. The order of the
// steps matters: the old look is copied before the handler runs, and the saving and the comparison
// come after it, when its changes are in place.
void PracticeServer::PlayScenario(Client& client, const tal::practice::ScenarioWord& word, const std::string& argument) {
    tal::practice::ScenarioPlayer player = ScenarioPlayerOf(client);
    // This has to be a copy. The handler can change the record through player.character, and a
    // reference would then show the new look on both sides of the comparison below.
    const tal::net::CharacterRecord before = *client.character;
    // The scenario memory belongs to the client and outlives this call, which is how one word can
    // leave something for a later moment, such as the value "!echo" waits to get back.
    const tal::practice::ScenarioReply reply = word.run(player, client.scenarios, argument);
    Deliver(reply, client);
    // The handler decides this: Coins sets the flag once it has raised a balance, but leaves it
    // false when the balance is already full, and then nothing is written here.
    if (reply.holdingsChanged) SaveHoldings(client);
    // A new look is the guild's news too: the members' lists show it.
    const tal::net::CharacterRecord& now = *client.character;
    // One difference among the three is enough, and the guild is then told all three as they now
    // stand. A word that sets the colour the speaker already has sends the guild nothing.
    if (now.hairStyle != before.hairStyle || now.hairColour != before.hairColour || now.sex != before.sex)
        DeliverOuts(guilds_.LookChanged(static_cast<uint32_t>(now.charId), static_cast<int16_t>(now.hairStyle),
                                        static_cast<int16_t>(now.hairColour), static_cast<int16_t>(now.sex)));
}

// Plain values are copied as they stand now, so a handler that changes x or parameters changes
// only its own copy. The pointers lead into the client itself, so the struct is meant for one word
// and must not be kept beyond the client.
tal::practice::ScenarioPlayer PracticeServer::ScenarioPlayerOf(Client& client) {
    tal::practice::ScenarioPlayer player;
    player.accountId = client.accountId;
    player.charId = static_cast<uint32_t>(client.character->charId);
    player.x = client.x;
    player.y = client.y;
    // An empty map name on a client stands for the server's configured map. It is resolved here so
    // that the comparison of maps below has a full name on both sides.
    player.mapName = client.mapName.empty() ? options_.mapName : client.mapName;
    player.olderForms = client.SpeaksOlderForms();
    player.dead = client.dead;
    player.serverTick = Now();
    player.character = &*client.character;
    player.items = &client.items;
    player.parameters = client.status.parameters;
    player.playersOnMap = static_cast<uint32_t>(PlayersOnMap());
    // The speaker's own name is listed too, once he is on the map and ready. A client without a
    // character is passed over before its name is read, and an empty map name gets the same
    // fallback as above, so that it matches a client who names the configured map outright.
    for (const auto& other : clients_)
        if (other->onMap && other->ready && other->character &&
            (other->mapName.empty() ? options_.mapName : other->mapName) == player.mapName)
            player.namesOnMap.push_back(other->character->name);
    // Monsters walk the meadow only.
    if (const uint32_t gid = tal::practice::NearestActorGid(monsters_, client.x, client.y); gid != 0 && !player.olderForms)
        for (const Actor& m : monsters_)
            if (m.gid == gid) {
                // NearestActorGid gives only an id, with 0 for none, so the loop finds the
                // monster's record by it. On the older map, or with no monster found,
                // monsterInSight stays false and the other fields stay zero; a handler has to test
                // the flag before it uses them.
                player.monsterInSight = true, player.nearestMonsterHp = m.hp;
                player.nearestMonsterGid = m.gid, player.nearestMonsterMaxHp = m.maxHp;
                player.nearestMonsterX = m.x, player.nearestMonsterY = m.y;
            }
    // The wanderer walks the meadow only; on the other map the player casts.
    player.castingNeighbour = player.olderForms ? client.accountId : wanderer_.gid;
    // Chosen by the same test as castingNeighbour, so that the id and the name belong to the same
    // character.
    player.neighbourName = player.olderForms ? client.character->name : wanderer_.info.name;
    // From here on the client's own sessions are lent, not copied: when Coins raises balances[0]
    // through player.roulette, the next spin can pay with it.
    player.cashShop = &client.cashShop;
    player.roulette = &client.roulette;
    player.swapSets = &client.swapSets;
    player.making = &client.making;
    player.merge = &client.merge;
    player.dealWords = &client.dealWords;
    return player;
}

// Packets keep the order in which the handler listed them, and the speaker's own are queued before
// those for the map. An empty reply sends nothing.
void PracticeServer::Deliver(const tal::practice::ScenarioReply& reply, Client& client) {
    for (const std::vector<uint8_t>& bytes : reply.toPlayer) Queue(client, bytes);
    // The speaker is among those who get these, so a packet put in both lists would reach him
    // twice.
    for (const std::vector<uint8_t>& bytes : reply.toMap) ToMap(bytes, nullptr);
}

}  // namespace tal::practice
