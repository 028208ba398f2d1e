/*
 * Builds the sample data set in memory as two maps from path to bytes, one for the archive and one
 * for the client's folder, and writes both out. BuildSampleData runs the builders and painters in
 * turn and joins their files to the set through MergeSampleFiles. A path written twice with
 * different bytes, or with a folder spelled in two ways, goes on the set's list of clashes and
 * does not stop the build. WriteSampleData looks at that list first and writes nothing when it
 * holds an entry, so a new source of files has to go through the same merge to be checked.
 */
#include "SampleData.h"

#include "CharacterSprites.h"
#include "SampleActors.h"
#include "SampleBookAssets.h"
#include "SampleHomunAssets.h"
#include "SampleBookingScripts.h"
#include "SampleChatRoomAssets.h"
#include "SampleEffects.h"
#include "SampleGroundItemAssets.h"
#include "SampleInterface.h"
#include "SampleMenuBarAssets.h"
#include "SampleWhisperAssets.h"
#include "SampleMenuButtons.h"
#include "SampleMessageTexts.h"
#include "SampleNpcShopAssets.h"
#include "SampleKindAssets.h"
#include "SampleMap.h"
#include "SampleNaviGuideAssets.h"
#include "SampleReplayAssets.h"
#include "SampleEmotionAssets.h"
#include "SampleQuestScripts.h"
#include "SampleEntryQueueAssets.h"
#include "SampleScripts.h"
#include "SampleTipAssets.h"
#include "SampleTradeAssets.h"
#include "SampleEquipAssets.h"
#include "SampleEquipmentWindowAssets.h"
#include "SampleItemWindowAssets.h"
#include "SampleInventoryAssets.h"
#include "SampleItemBoxAssets.h"
#include "SampleRouletteAssets.h"
#include "SampleAttendanceAssets.h"
#include "SampleAntiBotAssets.h"
#include "SampleGuildInfoAssets.h"
#include "SampleRecruitmentAssets.h"
#include "SampleMailAssets.h"
#include "SampleAchievements.h"
#include "SampleMailComposeAssets.h"
#include "SamplePartyAssets.h"
#include "SampleCashShopWindowAssets.h"
#include "SampleStorageAssets.h"
#include "SampleRefineAssets.h"
#include "SampleVendingSetupAssets.h"
#include "SampleQuestAssets.h"
#include "SampleStylingAssets.h"
#include "SampleFormWindowAssets.h"
#include "SampleStylingTabAssets.h"
#include "SampleWorldViewScripts.h"
#include "SampleWorldMapAssets.h"
#include "SampleWebServiceAssets.h"
#include "SampleSkillTreeAssets.h"
#include "SampleSocialAssets.h"
#include "SampleGraphicSettingsAssets.h"
#include "SampleSmallWindowAssets.h"
#include "SampleWindowGaps.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tal::tools {
namespace {

// "sprite/인간족/머리통/" (UTF-8 on disk, as the other sprite paths).
const std::string kHeadFolder = "sprite/\xec\x9d\xb8\xea\xb0\x84\xec\xa1\xb1/\xeb\xa8\xb8\xeb\xa6\xac\xed\x86\xb5/";
// The UTF-8 bytes of one syllable. Paths use it twice, as a folder and as the end of the file
// name, and the two have to agree: the male head of style 3 lies at kHeadFolder + kMale + "/3_" +
// kMale.
const std::string kMale = "\xeb\x82\xa8";    // 남
const std::string kFemale = "\xec\x97\xac";  // 여
// "sprite/몬스터/"
const std::string kMonsterFolder = "sprite/\xeb\xaa\xac\xec\x8a\xa4\xed\x84\xb0/";

// The table holds the numbers 0 to 3808. An entry with a higher number would be left out without
// any notice, so raise this count before adding one.
constexpr int kMessageCount = 3809;

// The message file: one text per number, each ended by '#'; the practice
// set-up's service reads every text it shows from here.
std::vector<uint8_t> MessageTable() {
    // The order of the entries is free, since std::map sorts them and the loop below asks for each
    // by number. A number may stand only once: the map keeps one entry per key, and a second text
    // would be lost without a message. Texts go out exactly as written, so the blank at the end of
    // pieces such as "%s will sell for " or "%d million " has to stay. No text may hold a '#',
    // which would end its record early and shift the numbers after it.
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
        {3586, "Please try again later."}, {3587, "This file cannot be registered."},
        // The experience line: a gain's two amounts, then whether they came or went.
        {3220, "Base %d and job %d "}, {3227, "Party share of base %d and job %d "},
        {1615, "experience gained."}, {1616, "experience lost."},
        // The party board's and the store backup's chat lines.
        {3417, "The party board did not take your recruitment."}, {3418, "Your party is on the party board."},
        {3459, "Your recruitment is off the party board."}, {3507, "Your recruitment cannot be taken off."},
        {3685, "The sale store's item list is saved."}, {3686, "The buying store's item list is saved."},
        // The browsers and the screenshot posts.
        {1578, "No more can be added."}, {2844, "No screenshot is attached."},
        {3233, "The SNS service cannot be reached."}, {3234, "Sign in to the SNS first."},
        {3235, "There is no address to connect to."}, {3240, "Your post went out."},
        {3478, "Your post could not be sent."},
        // The inventory and the item-count window.
        {106, "Items"}, {2050, "Eq"}, {2051, "My"},
        {2843, "Item drop lock"}, {2842, "Item compare"}, {3560, "Inventory expansion"}, {2952, "Item sale lock"},
        {3007, "Sort"}, {2951, "Items here are not sold to NPCs."}, {2735, "You need a magnifier."},
        {2551, "%s (%d options) : %d"}, {2373, "The box's items will be bound to you. Open it?"},
        {1226, "Use '%s'?"}, {1704, "No more than %d of one item at a time."},
        {807, "No more than 30,000 at a time."},
        // Storage, its category and search windows, and the cash shop's results.
        {169, "Storage"}, {2500, "Guild Storage"}, {1095, "Search"}, {3276, "As is"},
        {3274, "A-Z"}, {3275, "Z-A"}, {1465, "Use"}, {1466, "Cash Items"},
        {1467, "Armour"}, {1468, "Weapons"}, {3151, "Costumes"}, {1469, "Projectiles"}, {1470, "Cards"},
        {1471, "Etc"}, {2498, "Another guild member is using the guild storage."},
        {2501, "You have no right to use the guild storage."}, {2600, "%s [%d options]"},
        {3540, "The storage is being loaded."}, {3191, "NOW LOADING.."},
        {3603, "The window cannot be closed while it loads."}, {57, "That did not work."},
        {1814, "Your cash purchase limit is reached."}, {1944, "The goods are sold out."},
        {1945, "The sale of these goods has ended."}, {1946, "Your inventory cannot take the goods."},
        {1947, "The goods cannot be bought now."},
        // The NPC deal windows: titles, refusals, questions and the deal results.
        {52, "The merchant bought your items."}, {53, "The merchant would not buy that."},
        {54, "You bought the goods."}, {55, "You do not have enough florin."},
        {56, "You cannot carry that much."},
        {119, "One piece of the same equipment per purchase."}, {166, "To buy"}, {167, "Shop"},
        {168, "To sell"}, {185, "The merchant buys"}, {186, "Goods"}, {295, "Move whole stacks"},
        {588, "pcs."}, {1210, "%s holds %d cash"}, {1254, "You do not have enough cash."},
        {1290, "%s holds %d portal coins"}, {1291, "Portal accounts shop on the portal."},
        {1305, "%s holds %d free cash"}, {1306, "Free cash"}, {1307, "cash"},
        {1329, "Not enough cash: spend free cash as well."}, {1568, "Convertible items"}, {1569, "To convert"},
        {1584, "The items used are consumed. Go on?"},
        {2530, "Bought"}, {2531, "The shop has fewer in stock."}, {2536, "That would be too heavy to carry."},
        {2758, "%s [%d] %d %s %d -> %s %s"}, {2759, "%s [%d] %d %s %s %s"}, {2760, "%s [%d] %d -> %s %s"},
        {2761, "%s [%d] %s %s"}, {3043, "The purchase failed."},
        {3771, "Buy for %d cash?"}, {3772, "Buy for %d cash and %d free cash?"},
        // The shop set-up windows: captions, labels, refusals, questions and results.
        {224, "Open a Stall"}, {225, "Give your stall a title."}, {282, "Title"}, {369, "Price"},
        {602, "Type digits only."}, {603, "Unappraised items cannot be sold."},
        {604, "An item is priced at 0 Florin. Open anyway?"}, {1705, "At most %d of one item per row."},
        {1720, "Open a Buying Store"}, {1721, "Price"}, {1722, "Held:"}, {1723, "Limit"},
        {1724, "Put at least one item in the list."}, {1725, "Name a price for %s."},
        {1726, "%s may cost at most 99,990,000 Florin."}, {1727, "Name a count for %s."},
        {1728, "You could not carry that many of %s."}, {1729, "That item is listed already."},
        {1732, "%s : %s Florin x %s"}, {1954, "No stall may stand on that cell."},
        {2467, "A price above 1,000,000,000 Florin becomes 1,000,000,000. Go on?"},
        {2473, "%s will sell for "}, {2474, "1000000"}, {2475, "%d million "}, {2476, "1000"},
        {2477, "%d thousand "}, {2478, "Florin. Is that right?"}, {2479, "Ask about large prices"},
        {2494, "Put at least one item on sale."}, {2639, "The stall cannot open now."},
        {2915, "Open the shop on this cell?"}, {2930, "Click the cell where the shop shall stand."},
        {2983, "Another shop stands too close."}, {3222, "After tax: "},
        {3223, "Sales above 10,000,000 Florin pay 5% tax."}, {3224, "Purchases above 10,000,000 Florin pay 5% tax."},
        {3229, "The stall closed."}, {3637, "Load"}, {3638, "Load the last stall you kept"},
        {3683, "The limit is more than the Florin you hold."},
        // The cart, the shops of players, the purchase question and the sale log.
        {182, "%d wanted"}, {222, "Cart"}, {226, "My shop"},
        {227, "Shop"}, {228, "Buying"}, {232, "Cart goods"},
        {694, "That would take you past the florin you can hold."},
        {1706, "The shop has only %d of this item."}, {1733, "Wanted goods"}, {1734, "Buying store"},
        {1735, "Limit: %s Florin"}, {1736, "%s %s Florin x %d"}, {1737, "Buying store"},
        {1738, "Goods it takes"}, {1739, "The store wants only %d of this item."},
        {1740, "The store cannot pay that much."}, {2326, "Purchase"}, {2327, "Buy these goods for"},
        {2328, " Florin?"}, {2329, "The florin is paid at once."}, {2559, "Sales while away"},
        {2560, "Purchases while away"}, {2642, "Ring on each sale"}, {2698, "Ring on each purchase"},
        {2756, "%s (%d options) %d ea"}, {2757, "%s (%d options) %s Florin"}, {2925, "Close"},
        {2926, "Close this shop now?"}, {2927, "Open %d d %02d:%02d:%02d"}, {3237, "My shop"},
        // Barter markets, item merge and the companion skill lists.
        {3689, "Barter cart"},
        {3553, "%s x %d"}, {3554, "The exchange failed."}, {3556, "You lack the goods to exchange."},
        {3557, "Sold out."}, {3567, "You may hold at most %d of one item."}, {3568, "Your bag has no room."},
        {3569, "Only one of that item at a time."}, {3665, "Worn goods cannot be exchanged."},
        {3691, "You may hold at most %d of one item."}, {3692, "At most %d of one offer."},
        {3699, "Florin: %d"},
        {2169, "Merge items (Ctrl+click: every stack)"}, {2170, "Choose two or more stacks of one item."},
        {2171, "The stacks are merged."}, {2172, "Only one kind of item merges at a time."},
        {2173, "A merged stack may not pass 30,000."}, {937, "Companion skills"}, {1262, "Hireling skills"},
        {284, "Skill points : %d"}, {286, "Passive"}, {322, "Skill information"},
        // The refine window, the repair and weapon-refine lists and the make windows.
        {218, "Close"}, {424, "There is nothing to choose."}, {425, "Make"}, {426, " needs:"},
        {427, " may also take:"}, {428, " was not made"}, {429, " was made"}, {430, "Better luck next time."},
        {431, "Well made."}, {498, "The refine took."}, {499, "The refine failed."},
        {1537, "The refine failed; the item is unharmed."}, {812, "Repair"}, {813, "The item is mended."},
        {814, "The item could not be mended."}, {910, "Temper a weapon"}, {911, "%s was tempered."},
        {912, "%s could not be tempered."}, {913, "%s: the materials are missing."},
        {914, "%s: nothing more can be done."}, {2966, "Refine"},
        {2967, "The quenching salt goes with this refine."}, {2968, "You do not have enough florin."},
        {2969, "You do not have enough quenching salt."}, {2970, "This item cannot be refined."},
        {2971, "Refined!"}, {2972, "The refine failed"}, {2973, "Return"}, {2974, "Chance"},
        {2988, "A failure may lower the item's level."}, {2989, "A failure may break the item."},
        {2990, "A failure keeps the item as it is."}, {2991, "The mail window closes while you refine."},
        {3241, "Again"}, {3242, "The materials have changed: choose again."},
        {3243, "You have none of that material left."}, {3244, "You cannot pay for another try."},
        {3245, "You have too little quenching salt for another try."}, {3246, "The item was lost."},
        {3285, "%d%%"},
        // The cash shop window: captions, tabs, balances, the cart, the goods cells and refusals.
        {3288, "Cash Shop"}, {3289, "Cart"}, {3290, "New"}, {3291, "Popular"}, {3292, "Limited"},
        {3293, "Rentals"}, {3294, "Gear"}, {3295, "Boosts"}, {3296, "Remedies"}, {3297, "Sundries"},
        {3298, "Specials"}, {3656, "Sale"}, {3790, "Found"}, {3299, "Charge"}, {3300, "Buy"},
        {3301, "https://example.org/talvenor/charge"}, {3302, "Search goods"}, {3303, "Free cash"},
        {3304, "Use free cash"}, {3305, "Cash"}, {3306, "Restock"}, {1069, "No goods match."},
        {1860, "Use no more free cash than the cart costs."}, {3664, "Those goods are sold out."},
        {1779, "Add"}, {3661, "Sold out"}, {3659, "Stock %d"}, {3658, "Left"},
        {3657, "From %d/%d %02d:%02d"}, {3663, "Until %d/%d %02d:%02d"}, {2524, "Only %d are left."},
        {3312, "The cart holds at most %d goods."}, {3230, " s until you may ask again."},
        // The equipment preview, the swap panel and their refusals.
        {2922, "Try on"}, {2960, "Trying it on"}, {2975, "Reset"}, {2986, "Swap set"}, {3110, "Swap set"},
        {3111, "Swap"}, {183, "%s: %d pcs."},
        {2999, "Wait until your last request is done."}, {3000, "You cannot change your gear right now."},
        {3001, "Not while trading."}, {3002, "Not while a stall is open."}, {3003, "Not while talking to someone."},
        {3009, "That item cannot go into the set."},
        {3033, "The set could not take that item."}, {3143, " joins the swap set."}, {3144, " leaves the swap set."},
        // The styling shop: its title, tabs, purchase panel and answers.
        {2813, "Styling Shop"}, {2814, "You do not hold the coupon."},
        {2815, "The coupon box in your bag pays for it."}, {2817, "All three favourite slots are taken."},
        {2818, "Buy the new look?"}, {2819, "The look was added to your favourites."},
        {2820, "Your bank holds enough: take the florin out first."}, {2831, "Accessories"},
        {2832, "Second costume"}, {2833, "My style"}, {2834, "That hair style cannot be coloured."},
        {2835, "Try a new look: every change and its price is listed here."},
        {2836, "Your new look suits you."}, {2837, "Hair and colours"}, {1575, "The styling failed."},
        // The styling shop's favourites page.
        {2816, "Delete this favourite look?"},
        // The synthesis and upgrade boxes.
        {2896, "Put the ingredients in the box"}, {2897, "Not enough ingredients to combine."},
        {2898, "This ingredient needs %d at a time."}, {2899, "Its refine level is too low."},
        {3644, "Its refine level is too high."}, {3645, "Refined above what the box asks."},
        {3646, "A card is set in it or it is enchanted."},
        {2646, "Achievements"}, {2651, "Recently achieved"}, {2656, "Overview"}, {2657, "Journeys"},
        {2658, "Roads"}, {2659, "Towns"}, {2660, "Waters"}, {2661, "Battles"}, {2662, "Meadow"},
        {2663, "Marsh"}, {2664, "Hills"}, {2665, "Caves"}, {2666, "Ruins"}, {2667, "Rivals"},
        {2668, "Crafts"}, {2669, "Tools"}, {2670, "Tonics"}, {2671, "Company"}, {2672, "Party"},
        {2673, "Guild"}, {2674, "Collections"}, {2675, "Cards"}, {2676, "Garments"}, {2677, "Curios"},
        {2678, "Feats"}, {2679, "Achievement overview"}, {2680, "No more than three achievements can be followed."},
        {2681, "Achievement: %s"}, {3105, "Achievement level "}, {3106, "All"}, {3107, "Rewards to take"},
        // The quest window, its detail window and the quest display's menu.
        {1622, "Quest details"}, {2019, "Show the quest display"}, {2195, "Ends"}, {3400, "Quests"},
        {3401, "Story"}, {3402, "Hunting"}, {3403, "Rewards"}, {3404, "Base exp"}, {3405, "Job exp"},
        {3406, "Items"}, {3407, "Active on the server"}, {3408, "Marked active"}, {3409, "Watch on screen"},
        // The roulette board, its buttons and its refusals.
        {2632, "The roulette is closed for now."}, {2633, "The roulette cannot close during a spin."},
        {2634, "You have too few coins to spin."}, {2635, "The roulette is busy; try again."},
        {2636, "Your bag cannot take the prize."}, {2637, "There is no prize to take."},
        {2638, "The prize could not be given."}, {2640, "Wait until the wheel stops."}, {2641, "Roulette"},
        {2683, "Take the prize"}, {2684, "Spin the wheel"}, {2693, "The top row is reached: take your prize."},
        {2700, "The roulette has ended for today."},
        // The skill window: title, tabs, points, confirmation and refusals.
        {283, "Skills"}, {1093, "Other"}, {1376, "Skill tips"}, {1377, "Learn the planned skills?"},
        {2343, "Skill points : "}, {3531, "%s cannot be learned yet."},
        // The options window: tabs, captions, box labels, questions.
        {2374, "Options"}, {3163, "Game"}, {3164, "Display"},
        {1497, "Skin"}, {278, "Snap"}, {3179, "Fog/Aura"}, {3180, "Clicks"}, {1485, "Sound"},
        {1495, "Music"}, {1496, "Effects"}, {3509, "Camera"},
        {1999, "All"}, {2000, "Skills"}, {2001, "Items"}, {3169, "Fog"}, {3170, "Hide aura"},
        {3171, "Hide aura 2"}, {3172, "Effects"}, {3173, "Light maps"}, {2002, "No Ctrl"}, {3174, "No Shift"},
        {3089, "On"}, {3576, "Big damage"}, {3577, "Map name"},
        {3181, "Device"}, {3182, "Resolution"}, {324, "Sprites"}, {325, "Textures"},
        {3183, "Screen"}, {3184, "Mouse"}, {1998, "Trilinear"}, {3177, "Full"}, {3178, "Exclusive"},
        {3526, "Emblem Frame"}, {3527, "Emblem frames are shown."}, {3528, "Emblem frames are hidden."},
        {3165, "Back to the defaults"}, {3166, "Put every game option back to its default?"},
        {3167, "Apply the new quality settings?"}, {3168, "The client restarts to use the new screen. Go on?"},
        {3175, "Choose the display device"}, {3176, "Choose the screen resolution"},
        {3195, "Commands"}, {3090, "<Plain>"}, {3091, "Choose the interface skin"},
        // The attendance calendar, its refusal and the mileage badge's tool tip.
        {3465, "%s attendance"}, {3466, "Event: %d/%d to %d/%d"}, {3467, "Day %d"},
        {3468, "Check in: day %d"}, {3469, "%d days checked"},
        {3470, "Days left"}, {3471, "days"}, {3472, "The check-in was refused."}, {3473, "Attendance"},
        {2619, "Collect %d points and the hourly reward is yours."},
        // The social posting window: title, notice, tool tips and the post's starting text.
        {2845, "Post a screenshot"}, {2901, "Write something about your picture."},
        {2954, "Capture the whole screen"}, {2955, "Capture an area"}, {2956, "Post it"},
        {2961, "No picture yet"}, {3038, "MyAdventure"},
        {3039, "Posts go to the linked account through the game's web service. Link it with the box below."},
        // The captcha and bot-report windows: questions, verdicts and the report list.
        {2869, "Time is up. The connection is closed."}, {2870, "The answer was wrong too often. The connection is closed."},
        {2871, "Thank you. Play on."}, {2872, "The answer needs at least four characters."},
        {2873, "Register this captcha with the answer %s?"}, {2874, "Choose a picture first."},
        {2875, "Wrong answer: %d tries left."}, {2876, "Report %d characters?"},
        {2880, "The captcha is registered."}, {2881, "No registration window is open."},
        {2882, "The server refused the captcha."}, {2883, "Please type the text of the picture"},
        {2884, "below and press the button."}, {2885, "Unanswered questions end the session."},
        {2886, "Tries left: %d"}, {2887, "Click"}, {2888, "Area"},
        {2889, "Report the characters you click"}, {2890, "Report everyone around the cell you click"},
        {2891, "Range in cells (1 to 5)"},
        // The battleground queue window, its refusals, the offer and the help.
        {1539, "Battlegrounds"}, {2149, "Queues"}, {2146, "- apply alone?"}, {2147, "- apply with your party?"},
        {2148, "- apply with your guild?"}, {2155, "No battleground can be joined from this map."},
        {2156, "You cannot apply in your present state."}, {2157, "You are not in a party."},
        {2158, "Only the party leader may apply."}, {2159, "Your party is too large for this battleground."},
        {2160, "You are not in a guild."}, {2161, "Only the guild master may apply."},
        {2162, "Your guild is too large for this battleground."}, {2135, "Waiting"}, {2133, "Entry offer"},
        {2126, "A place in %s is free for you."}, {2127, "Enter the battleground now?"},
        {2128, "If you accept, you are taken there"}, {2129, "at once with your side."},
        {2130, "If you decline or do not answer,"}, {2131, "you leave the queue."}, {2134, "%d seconds left"},
        {2125, "Battleground help"}, {2116, "Choose a battleground in the list"},
        {2117, "to read its goal, sides and rewards."}, {2118, "Apply alone, with your party"},
        {2119, "(as its leader) or with your guild"}, {2120, "(as its master)."},
        {2121, "While you wait, the battle button"}, {2122, "shows your place in the queue."},
        {2123, "When a place is free you have"}, {2124, "20 seconds to accept it."},
        // The guild storage log, the account-limited tool and pet evolution.
        {2538, "Item"}, {2539, "Amount"}, {2540, "By"}, {2541, "When"}, {2542, "In/Out"}, {2544, "All"},
        {2545, "In"}, {2546, "Out"}, {2547, "Guild storage log"}, {2548, "The last 100 entries"},
        {2508, "Give a count of one or more."}, {2509, "Fill in every date field."},
        {2510, "That date or time does not exist."}, {2512, "Type the item's name first."},
        {2513, "No item has that name."}, {2515, "The entry is kept."}, {2516, "The entry was refused."},
        {2517, "The tool is not yours to use."}, {2518, "The entry could not be deleted."},
        {2519, "The entry of %s is deleted."}, {3650, "Account-limited items"}, {3651, "Item name"},
        {3652, "Item id"}, {3653, "Count"}, {3654, "From"}, {3655, "Until"},
        {3660, "%s x%d from %d/%d %d:%02d until %d/%d %d:%02d"}, {2567, "Pet evolution"},
        {2569, "Materials"}, {2570, "The materials are used up."},
        {2574, "You lack a material for the evolution."}, {2607, "Take off the pet's accessory first."},
        // The dress room's categories, the warp list's random row, the note's
        // text and the mail icon's refusal beside the refining window.
        {2763, "Head colour"}, {2764, "Head style"}, {2765, "Body colour"}, {2766, "Dress"}, {212, "Random"},
        {3221, "Shop info: a stall sells what you put on its shelf at the price you write beside it. Sales and "
               "purchases above 10,000,000 Florin pay 5% tax. Close the stall to take back what is left."},
        {2992, "Close the refining window before you open your mail."},
        // The guild window: tabs, member and position tables, notice, refusals.
        {340, "Info"}, {341, "Members"}, {342, "Positions"}, {343, "Skills"}, {344, "Expelled"},
        {345, "Notice"}, {462, "Reason"}, {503, "Position"}, {504, "Job"}, {506, "Share"}, {507, "Tribute"},
        {510, "Rank"}, {511, "Title"}, {512, "Invite"}, {513, "Expel"}, {2499, "Storage"}, {514, "Tax"},
        {515, "Subject"}, {516, "Notice text"}, {517, "Name"}, {518, "Count"}, {519, "Done"}, {520, "Points"},
        {2864, "Members on line first"}, {3011, "%Y-%m-%d %H:%M"}, {3012, "Last seen"}, {581, "(unknown)"},
        {3041, "That member's name is not known yet."}, {508, "Leave the guild"}, {509, "Expel"},
        {2923, "Remove from position"}, {2924, "Move this member to the lowest position?"},
        {1330, "Invite to party"}, {2043, "Whisper"}, {2808, "Send mail"},
        {3486, "The tax runs from 0 to %s percent."}, {2427, "A guild name cannot hold a blank."},
        {3335, "That guild name holds a word that is not allowed."}, {366, "That is not your guild's name."},
        {1124, "A guild name cannot hold a number sign."},
        // The guild information and skill tabs, castles, guide, creation, disband, tips and reasons.
        {328, "Guild"}, {329, "Level"}, {330, "Master"}, {331, "Members"}, {332, "Average level"},
        {333, "Castles"}, {335, "Experience"}, {336, "Emblem"}, {338, "Allied guilds"}, {339, "Enemy guilds"},
        {351, "Delete"}, {523, "Why do you leave the guild?"}, {524, "Why is this member expelled?"},
        {2074, "Guild guide"}, {2075, "You belong to no guild yet."}, {2076, "Create a guild"},
        {2077, "Name of the new guild"}, {2078, "Guild tips"}, {2080, "Type the guild's name."},
        {2088, "Disband the guild"}, {2089, "Type the guild's name again"},
        {2564, "Disbanding cannot be undone."}, {3037, "The emblem folder holds no picture."},
        {3629, "Enter the castle"}, {3630, "Go to the castle gate"},
        {3631, "Entering %s costs %d florin, or %d florin with the whole guild."},
        {3632, "%s: its stores stand at %d of %d, its walls at %d of %d."},
        {3633, "Not on this map."}, {3640, "Castle"},
        {96, "Leave the party"}, {97, "Expel"}, {99, "Whisper"}, {101, "Party settings"},
        {103, "Party"},
        {355, "Friend options"}, {356, "Delete it for good?"},
        {357, "Leave the party?"}, {359, "Pop up friends' whispers"},
        {360, "Whisper"}, {361, "Pop up others' whispers"}, {362, "Chime when a whisper opens"},
        {363, "Expel this member?"}, {1532, "Make leader"},
        {1533, "Hand the party over to them?"}, {1534, "They are away: the party stays yours."},
        {1626, "Unlock the party windows"}, {1627, "Lock the party windows"},
        {2055, "Leave"}, {2070, "Only the leader invites."},
        {3101, "Pin to the screen"}, {3102, "Unpin"},
        {3145, "The last place is taken."}, {3231, "Party"}, {3236, "Nothing to choose."},
        {3257, "Nobody else is on line. Leave anyway?"},
        {3273, "Every member on line is elsewhere: hand the party over first."},
        // The party recruitment board, its form and apply window, join requests, the clan page.
        {3356, "Recruit members"}, {3357, "Register your party"}, {3359, "Memo"}, {3360, "Hunt"},
        {3361, "Quest"}, {3362, "Delve"}, {3363, "Gather"}, {3364, "Escort"}, {3365, "Chat"},
        {3366, "Search"}, {3367, "Reset"}, {3368, "Join a party"}, {3369, "Purpose"},
        {3370, "The leader sees your name, level and job when you apply."}, {3371, "Register"},
        {3372, "The memo holds a word that is not allowed."}, {3373, "Apply"}, {3374, "Whisper"},
        {3375, "Stop"}, {3376, "Change"}, {3377, "Any"}, {3378, "%s asks to join your party."},
        {3415, "Leader"}, {3416, "Your level is outside the range this party asks for."}, {3419, "Search the memos"},
        {3420, "Tank"}, {3444, "Damage"}, {3489, "Accept"}, {3490, "Reject"}, {3491, "Healer"},
        {3504, "Party Board"}, {3505, "Join request"}, {3506, "Only the party leader may do that."},
        {3508, "Support"}, {3514, "Party Board"}, {3516, "The highest level is below the lowest."},
        {3518, "Check to refuse every request from this player until you log out."},
        {79, "You are in a party already."}, {3045, "Close"}, {2355, "Clan"}, {2356, "Clan level"},
        {2357, "Clan name"}, {2358, "Emblem"}, {2359, "Allied clans"}, {2360, "Rival clans"}, {2362, "Patron"},
        {2363, "On line"}, {2364, "Home"},
        // The mailbox and a mail's contents.
        {1026, "Write a mail"}, {2587, "Your mail is on its way."},
        {2588, "The items are in your inventory."}, {2589, "The items could not be taken."},
        {2590, "Your inventory has no room for the items."}, {2591, "The florin is yours."},
        {2592, "The florin could not be taken."}, {2593, "You cannot carry that much florin."},
        {2597, "The mail could not be sent."}, {2598, "That character cannot receive mail."},
        {2599, "That mail cannot reach its recipient."}, {2603, "You do not have that much florin."},
        {2612, "Mails with items or florin left are kept."}, {2701, "Answer the sender"},
        {2702, "Read this mail"}, {2727, "Mail"}, {2849, "Refresh"}, {2850, "%d min"},
        {2851, "%d h"}, {2852, "%d days"}, {2853, "Returned"}, {2854, "Delete the ticked mails?"},
        {2907, "(deleted)"}, {3034, " mail"}, {3190, "Fetching your mailbox from the post house."},
        {3192, "Title"}, {3193, "From"}, {3542, "Delete"}, {3543, "Reply"}, {3546, "Sent"},
        {3547, "Received"}, {3548, "Returned"}, {3549, "Found"}, {3588, "Delete"}, {3589, "Delete all"},
        {3590, "Delete every mail of %s?"}, {3591, "Take"}, {3592, "Take all"},
        {3593, "Take the items and florin of the ticked mails?"},
        {3594, "Take every item and all florin of %s?"},
        // The mail compose window: its captions, refusals and the server's answers.
        {3544, "Send"}, {3545, "Check"}, {3035, "Weight"}, {3388, "Wanderer"},
        {2594, "The item is attached to the mail."}, {2595, "Enter the name of the recipient."},
        {2596, "A title takes 4 to 51 characters."},
        {2602, "The item could not be taken back."}, {2604, "You cannot write a mail now."},
        {2611, "Check the recipient before sending."}, {2613, "You do not carry that many florin."},
        {2615, "No character of that name."}, {2628, "The text is too long."},
        {2629, "No more items fit in the mail."}, {2630, "That item cannot be sent."},
        {2643, "You cannot pay the postage."}, {2697, "That item is too heavy to send."},
        {2699, "That item is bound to you."},
        {3028, "The mail holds a word that may not be sent."},
        // Battleground queues: the replies' lines and boxes, the stand-by and list windows.
        {2099, "You wait to enter the battleground."}, {2100, "The queue is full."},
        {2101, "No battleground of that name."}, {2102, "No application of that kind."},
        {2103, "Too many participants."}, {2104, "Your level does not fit this battleground."},
        {2105, "You have applied already."}, {2106, "Reconnect, then apply again."},
        {2107, "Your job does not fit this battleground."}, {2108, "Only a party or guild leader may apply."},
        {2109, "A team member is in a battleground already."}, {2110, "Your wait is cancelled."},
        {2111, "Wrong battleground name."}, {2112, "You are not waiting in a queue."},
        {2113, "The battleground is closed: your wait is cancelled."}, {2114, "You left the battleground queue."},
        {2115, "Enter the battleground?"}, {2132, "Waiting for the others to answer."},
        {2136, "Battleground: %s"}, {2137, "Players needed: %d"}, {2138, "Your place: %d"},
        {2139, "Name :"}, {2140, "Goal :"}, {2141, "Sides :"}, {2142, "Entry :"}, {2143, "Win :"},
        {2144, "Draw :"}, {2145, "Loss :"}, {2150, "%d VS %d"}, {2151, "Base LV %d or lower"},
        {2152, "Base LV %d or higher"}, {2153, "Base LV %d ~ %d"}, {2154, "No limit"},
        // Hunting conditions (the element words end in a number the client drops) and the quest notices.
        {2263, "Water%d"}, {2264, "Earth%d"}, {2265, "Fire%d"}, {2266, "Wind%d"}, {2267, "Poison%d"},
        {2268, "Holy%d"}, {2269, "Shadow%d"}, {2270, "Ghost%d"}, {2271, "Undead%d"}, {2272, "Neutral%d"},
        {2273, "Medium"}, {2274, "Large"}, {2275, "Small"}, {2276, "Undead"}, {2277, "Brute"}, {2278, "Plant"},
        {2279, "Insect"}, {2280, "Fish"}, {2281, "Demon"}, {2282, "Demi-human"}, {2283, "Angel"},
        {2284, "Dragon"}, {2285, "Formless"}, {2030, "Done"},
        {1610, " [%s] quest: [%s] defeated. (%d/%d)"},
        {1374, "You have received a new quest."}, {1611, "The quest %s was removed."},
        // Chat rooms: the form's checks, the room's title line, menu and notices. (The room
        // reads a speaker out of the entry and exit notices only in the home service's wording.)
        {13, "Type a title for the room."}, {14, "The title holds a word that is not allowed."},
        {15, "Type the password."}, {16, "A password needs at least 4 characters."},
        {64, "Your chat room is open."}, {65, "No more chat rooms can be opened here."},
        {66, "A room with that title is already open."}, {89, "Private : "}, {90, "Public : "},
        {125, "Open a Room"}, {126, "Room Settings"}, {127, "Send Out"}, {128, "Make Owner"},
        {129, "Information"}, {130, "Chat Room"}, {131, "people"},
        {179, "(%s) came into the room."}, {180, "(%s) left the room."},
        {181, "(%s) was sent out of the room."}, {190, "Only English letters can be used here."},
        {191, "No information can be shown for this member."}, {200, "Closed"}, {201, "All"},
        {312, "Save the Talk to a File"}, {358, "Add as Friend"},
        {661, "No chat room can be opened now."}, {3042, "Links cannot be sent in a chat room."},
        {102, "Friend"},
        {389, "Shorten the chat ban by how many minutes?"}, {390, "Forbid chat for how many minutes?"},
        {714, "Chat Ban List"}, {719, "Forbid chat"}, {720, "Lift it and delete the log"},
        {721, "Shorten it (the log stays)"}, {917, "A friend's name differs from this one in letter case."},
        {919, "A guild member's name differs from this one in letter case."},
        {287, "Each takes own"}, {288, "Shared evenly"}, {289, "Each takes own"}, {290, "Party shares"},
        {291, "Party Setup"}, {292, "Experience"}, {293, "Item pickup"}, {294, "Only the party leader changes this."},
        {531, "That name is too long."}, {738, "Item sharing"}, {739, "Each keeps own"}, {740, "Spread evenly"},
        {1387, "No party may be formed on this map."}, {2054, "Form a Party"}, {2056, "Invite"},
        {2057, "Party name"}, {2058, "Character name"}, {2059, " was asked to join."},
        {2072, "Type a character name."}, {2073, "Type a party name."},
        {2839, "A party name cannot hold a number sign."},
        {542, "Emotions"}, {574, "Chat Macros"}, {1053, "< Prev"}, {1054, "Next >"},
        {544, "/!"}, {545, "/?"}, {546, "/cheer"}, {547, "/heart"}, {549, "/sweat"}, {550, "/idea"},
        {551, "/grr"}, {552, "/sigh"}, {553, "/coin"}, {554, "/dots"},
        {270, "Def"}, {406, "Monster Information"}, {407, "Name"}, {408, "Level"}, {409, "HP"},
        {410, "Size"}, {411, "Race"}, {412, "M.Def"}, {413, "Elem"}, {414, "Neutral"}, {415, "Water"},
        {416, "Earth"}, {417, "Fire"}, {418, "Wind"}, {419, "Poison"}, {420, "Holy"}, {421, "Shadow"},
        {422, "Ghost"}, {423, "Undead"}, {443, "Small"}, {444, "Medium"}, {445, "Large"},
        {584, "Pet Information"}, {585, "Hunger"}, {586, "Trust"}, {591, "You have no %s to feed your pet."},
        {592, "Feed"}, {593, "Performance"}, {594, "Return to Egg"}, {595, "Take off Accessory"},
        {597, "Accessory"}, {598, "Worn"}, {600, "None"}, {601, "Feed your pet?"},
        {667, "Starving"}, {668, "Hungry"}, {669, "Content"}, {670, "Satisfied"}, {671, "Stuffed"},
        {672, "Shy"}, {673, "Cordial"}, {674, "Loyal"}, {675, "Devoted"}, {676, "Unknown"},
        {682, "That name is too long."}, {1021, "Wary"}, {1022, "Distant"}, {2568, "Evolve into %s"},
        {2576, "Your pet is not close enough to you to evolve."}, {2577, "Automatic feeding"},
        {2812, "Item links cannot be part of a name."}, {2931, "Name your pet %s? It cannot be changed again."},
        {2948, "That name holds a forbidden word."}, {2985, "You cannot feed your pet while writing mail."},
        {3550, "You cannot feed your pet while trading."},
        {936, "Homunculus Information"}, {938, "That name is too long."},
        {955, "Delete your homunculus? It cannot be undone."}, {1018, "Your homunculus is very hungry."},
        {1019, "Exp"}, {1181, "Archer Mercenary"}, {1182, "Spear Mercenary"}, {1183, "Sword Mercenary"},
        {1184, "Contract"}, {1185, "Loyalty"}, {1186, "Summons"}, {1187, "Kills"},
        {1260, "%m/%d %H:%M"}, {1367, "Mercenary Information"},
        {1370, "Dismiss your mercenary? It cannot be undone."}, {2977, "Name your homunculus %s?"},
        {3279, "Auto"}, {3284, "Feed it before it starves."},
        {3551, "You cannot feed your homunculus while trading."},
        {2771, "Bank"}, {2772, "In the bank"}, {2773, "On hand"}, {2774, "Deposit"}, {2775, "Withdraw"},
        {2776, "One more"}, {2777, "One less"}, {2778, "All"}, {2779, "Type an amount first."},
        {2780, "Not enough florin."}, {2781, "No amount given."}, {2782, "Digits only, please."},
        {2783, "That passes the limit."}, {2784, "Give at least 1 florin."}, {2785, "Not that much on hand."},
        {2786, "Not that much in the bank."}, {2787, "The bank cannot hold that much."},
        {2768, "No amount may pass 2,147,483,647 florin."}, {2769, "Give an amount of at least 1."},
        {2770, "There is nothing to move."}, {2488, "The amount takes digits only."},
        {2454, "The bank cannot do that now."}, {2455, "The bank does not hold that much."},
        {2456, "You do not carry that much."}, {2459, "Your purse cannot hold that much."},
        {2465, "The bank cannot hold that much."}, {2489, "The bank is busy; try again."},
        {3031, "The bank is closed here."}, {3013, "The bank closes while you refine."},
        {3014, "Finish refining before you open the bank."},
        {1294, "Read"}, {1295, "Read aloud"}, {1296, "Bookmark this page"}, {1297, "Previous page"},
        {1298, "Next page"}, {1299, "Close the book"},
        {174, "Tip of the Day"}, {175, "^0000ffDid you know...^000000"}, {176, "Show at start"},
        {3238, "Tips"}, {3253, "Search the tips"},
        {17, "Quit the game?"}, {3432, "Go back to the login screen?"},
        // The shortcut guide's buttons and notes, also the menu icons' tips.
        {104, "Equipment"}, {3134, "Guild"}, {1317, "Quests"}, {2859, "World Map"}, {2353, "Navigation"},
        {265, "Options"}, {3135, "Bank"}, {2350, "Replay"}, {3136, "Mail"}, {3225, "Chat Room"},
        {3137, "Cash Shop"}, {3138, "Sit"}, {3128, "Shortcut guide"}, {3129, "Menu"},
        {3130, "Skill bar keys"}, {3131, "Screen shot"}, {3132, "Keys"}, {3133, "Settings"},
        {3139, "Change"}, {3140, "Reset"}, {3147, "Hanja"}, {3148, "Key settings"}, {1955, "Time %02d:%02d:%02d / %02d:%02d:%02d"},
        {1956, "Speed x 1/4"}, {1957, "Speed x 1/2"}, {1958, "Speed x 1"}, {1959, "Speed x 2"}, {1960, "Speed x 4"},
        {1961, "Speed x 8"}, {1962, "Speed x 16"}, {1963, "Speed unknown"}, {1964, "Server: %s"},
        {1965, "Character: %s"}, {1966, "Map: %s"}, {1967, "Recorded: %04d-%02d-%02d %02d:%02d:%02d"},
        {1968, "Length: %02d:%02d:%02d"}, {1969, "This replay cannot be read."},
        {1970, "This replay was recorded on another kind of server."}, {1971, "Options"},
        {1972, "Type a name for the replay file."}, {1973, "What to record"}, {1974, "File name"},
        {1977, "Start recording"}, {1978, "Stop recording"}, {1979, "Start with this name"},
        {1980, "Options"}, {1981, "Close the options"}, {1982, "Close"},
        {1989, "A replay of that name exists already."}, {1990, "Recording started."},
        {1991, "Recording saved: %s"}, {2084, "Replays"}, {2085, "Replay file"}, {2086, "Files"},
        {299, "Type the account's e-mail address."}, {1815, "Type your birth date (six digits)."},
        // The guild's short notices and the wanderer's questions of the practice words.
        {854, "The guild's request went through."}, {830, "The guild cannot do that now."},
        {833, "That is not the guild's to do."}, {387, "%s calls the guild together."}, {367, "Guild word: %s"},
        {737, " asks for your hand. Will you wed?"}, {794, " asks to adopt you as a child. Will you agree?"},
    };
    // merge moves over only the numbers that are not in the list above, so a text written here
    // takes precedence over a built-in one with the same number. The loop then treats both kinds
    // alike, which also means that a built-in number of 3809 or more is not written.
    texts.merge(BuiltInNumberTexts());
    std::string out;
    // The file carries no numbers: a text's number is the count of records before it. So each
    // number gets a record, and one without a text is written as a bare "#\r\n". Skipping it would
    // move the later texts up by one, and the text of 52 would be read as 51.
    for (int n = 0; n < kMessageCount; ++n) {
        auto it = texts.find(n);
        if (it != texts.end()) out += it->second;
        // For number 55 this closes the record as "You do not have enough florin.#\r\n".
        out += "#\r\n";
    }
    // The pair of iterators picks the vector's range constructor, which copies the characters byte
    // for byte; UTF-8 text stays as it is and no terminating zero is added.
    return {out.begin(), out.end()};
}

// Where items may not go: an item id and its eight restriction flags, every
// number closed by a tab as the reader wants it.
std::vector<uint8_t> ItemMoveRestrictions() {
    // The text opens with a line that explains the columns, then has one line per item. Neither of
    // the two sample items is restricted: their flags are all 0, which the opening line gives as
    // allowed.
    std::string out = "// item id, then its eight restrictions (0: the move is allowed)\r\n";
    for (const char* item : {"1201", "2205"}) {
        out += std::string(item) + "\t";
        // The finished line for 1201 holds nine fields and nine tabs: the last zero is followed by
        // a tab as well, right before the line break.
        for (int flag = 0; flag < 8; ++flag) out += "0\t";
        out += "\r\n";
    }
    return {out.begin(), out.end()};
}

// Copies the characters as they stand: no terminating zero, no change of line ends. A text that
// needs "\r\n" has to bring it itself, as the waypoint list further down does, while the AI
// scripts keep their plain "\n".
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The two files of a part share one base path, which is passed without an extension. The entries
// are assigned, not merged: a second call with the same base and the same map replaces the first
// pair and no clash is noted, so callers have to keep the bases apart.
void AddPart(std::map<std::string, std::vector<uint8_t>>& files, const std::string& base, const CharacterPart& part) {
    files[base + ".spr"] = part.spr;
    files[base + ".act"] = part.act;
}

}  // namespace

// Moves the entries of one map into another. The first writer of a path keeps it. A later one with
// equal bytes passes in silence, so a picture that several painters share may be written by each
// of them. One with different bytes leaves the first in place and has its path added to clashes,
// once for each such attempt. The caller should not use the contents of from afterwards.
void MergeSampleFiles(SampleFiles& into, SampleFiles&& from, std::vector<std::string>& clashes) {
    for (auto& [name, bytes] : from) {
        // try_emplace leaves its arguments untouched when the path is already there. That is what
        // makes the comparison on the next line valid: emplace could have moved the bytes out
        // before finding the path taken, and the comparison would then see an empty file.
        auto [it, added] = into.try_emplace(name, std::move(bytes));
        // added is tested first because after an insertion bytes has been moved from and must not
        // be compared.
        if (!added && it->second != bytes) clashes.push_back(name);
    }
}

// Finds paths that differ from an earlier one only in letter case, which a file system that
// ignores case would take for the same place. Files and folders are judged differently: two
// spellings of one folder are a clash whatever the files hold, two spellings of one file name only
// if the contents differ. The walk goes through a sorted map, where capitals come before small
// letters, so the spelling with the earlier capital is recorded and the later path is the one
// reported.
void AddSpellingClashes(const SampleFiles& files, std::vector<std::string>& clashes) {
    // Points at the contents inside files instead of copying them; that holds because files is not
    // changed here and the pointers end with this call.
    std::unordered_map<std::string, const std::vector<uint8_t>*> fileSeen;
    // Maps a folder's path in small letters, without the closing slash, to the spelling first met.
    std::unordered_map<std::string, std::string> folderSeen;
    for (const auto& [name, bytes] : files) {
        std::string lowered = name;
        // Only A to Z are changed. The bytes of UTF-8 letters beyond ASCII lie outside that range,
        // so Korean folder names pass through whole. lowered also keeps the length of name, which
        // the slash positions below rely on.
        for (char& c : lowered)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        bool clash = false;
        // Takes each folder on the way down: for "data/sprite/npc/x.spr" the prefixes "data",
        // "data/sprite" and "data/sprite/npc". The walk ends at the first clash, and a path is
        // reported at most once per call, however many of its folders are spelled differently.
        for (size_t slash = name.find('/'); slash != std::string::npos && !clash; slash = name.find('/', slash + 1)) {
            // With "data/Texture/a.bmp" met first, the key "data/texture" is stored with the
            // spelling "data/Texture". For "data/texture/b.bmp" the same key is found with another
            // spelling, and that second path is the clash.
            const auto [it, added] = folderSeen.try_emplace(lowered.substr(0, slash), name.substr(0, slash));
            clash = !added && it->second != name.substr(0, slash);
        }
        // lowered may be moved from only here, after the loop has cut its last prefix from it.
        const auto [it, added] = fileSeen.try_emplace(std::move(lowered), &bytes);
        // Equal bytes under two spellings of a file name are let through, as equal bytes under one
        // name are in MergeSampleFiles.
        if (clash || (!added && *it->second != bytes)) clashes.push_back(name);
    }
}

// Fills the set in an order that matters in a few places. The figures from BuildSampleCharacters
// have to be in the archive before the heads are made, since those are added only where none is
// there yet. The item table has to be read before its map is moved away. The spelling check comes
// last, when both maps are complete. Between the painters, the order decides only whose bytes stay
// when two of them clash. The build runs on after a clash, so the caller has to look at
// set.clashes.
SampleDataSet BuildSampleData() {
    SampleDataSet set;
    // Every file reaches the set through one merge, each painter drawing into
    // files of its own, so that a second painter writing one path differently
    // is caught instead of silently winning.
    const auto add = [&set](SampleFiles& into, SampleFiles&& files) {
        // Both maps of the set report into one list, so an entry does not tell whether it came
        // from the archive or from the disk files.
        MergeSampleFiles(into, std::move(files), set.clashes);
    };
    // Runs a painter that has files for the archive only. It starts with an empty map, so it
    // cannot see, change or build on what was drawn before it; a painter that tests whether a file
    // is there finds only its own.
    const auto paint = [&](void (*painter)(SampleFiles&)) {
        SampleFiles own;
        painter(own);
        add(set.archive, std::move(own));
    };
    // The painter's first map goes to the archive and its second to the client's folder. Both have
    // the same type, so swapping them would still compile and put the files in the wrong tree.
    const auto paintBoth = [&](void (*painter)(SampleFiles&, SampleFiles&)) {
        SampleFiles archive, disk;
        painter(archive, disk);
        add(set.archive, std::move(archive));
        add(set.disk, std::move(disk));
    };
    // A painter may hand back a list, so its own repeats go through the merge too.
    const auto below = [&add](const std::string& folder, auto&& files) {
        // Puts the folder before each name of a list and returns the result as a map. The contents
        // are moved out of files, so it has to be a list the caller is done with. A path repeated
        // inside the list with other bytes is noted under its full name, folder included.
        SampleFiles placed;
        for (auto& [name, bytes] : files) add(placed, {{folder + name, std::move(bytes)}});
        return placed;
    };
    // Names in the archive start at its root, while the lists handed to below start one level
    // deeper, so the folder is put in front.
    add(set.archive, below("data/", BuildSampleMap()));
    {
        // Held in a variable first because entries are dropped before the merge. The search text
        // "/emotion." takes in both the .spr and the .act of that name but leaves a name such as
        // "emotion2.spr" alone.
        auto characters = BuildSampleCharacters();
        // The emotion painter draws the real emotion sprite.
        std::erase_if(characters, [](const auto& file) { return file.first.find("/emotion.") != std::string::npos; });
        // Had the dropped files come along, they would be in the archive first, and the emotion
        // painter's versions would count as clashes wherever the bytes differ.
        add(set.archive, below("data/", std::move(characters)));
    }
    {
        // BuildSampleEffects notes the clashes among its own files in this separate list, under
        // paths that lack the folder. They are copied over with "data/" in front, so that the
        // set's list has one form of path throughout.
        std::vector<std::string> effectClashes;
        add(set.archive, below("data/", BuildSampleEffects(effectClashes)));
        for (const std::string& path : effectClashes) set.clashes.push_back("data/" + path);
    }

    // Gathers the heads, hair palettes, carts, cursor, figures and monsters, which join the
    // archive in one merge further down. Until then set.archive does not hold them, so a test
    // against it sees only what earlier merges brought.
    SampleFiles actors;
    // Style numbers start at 1, and kSampleHeadStyles itself is included.
    for (int style = 1; style <= kSampleHeadStyles; ++style) {
        const std::string number = std::to_string(style);
        // Built once per style, outside the loop over the sexes, because both get the same
        // picture.
        const CharacterPart head = BuildCharacterPart(CharacterPartKind::Head, style);
        for (const std::string& sex : {kMale, kFemale}) {
            const std::string base = kHeadFolder + sex + "/" + number + "_" + sex;
            // BuildSampleCharacters may have brought this head already; then its version stays.
            // Adding another with different bytes would be noted as a clash. Only the .spr is
            // looked for and the .act is taken to come with it, so a source that supplies one has
            // to supply both.
            if (!set.archive.count("data/" + base + ".spr")) AddPart(actors, "data/" + base, head);
        }
    }
    // The hair colours of every head, both sexes ("palette/머리/머리N_sex_colour.pal").
    const std::string headPalettes = "data/palette/\xeb\xa8\xb8\xeb\xa6\xac/\xeb\xa8\xb8\xeb\xa6\xac";
    // Colours are numbered 1 to 8 in the file names, but the palette is asked for by colour % 8,
    // so 1 to 7 stay as they are and 8 uses palette 0. Each palette is made once and copied to
    // both sexes of each style: ten styles, for example, would give 8 * 10 * 2 = 160 files.
    for (int colour = 1; colour <= 8; ++colour) {
        const std::vector<uint8_t> palette = BuildCharacterPalette(colour % 8);
        for (int style = 1; style <= kSampleHeadStyles; ++style)
            for (const std::string& sex : {kMale, kFemale})
                actors[headPalettes + std::to_string(style) + "_" + sex + "_" + std::to_string(colour) + ".pal"] = palette;
    }
    // The merchant's cart ("sprite/이팩트/손수레") and the guard's body the
    // figure window shows ("sprite/인간족/몸통/남/가드_남").
    const std::string carts = "data/sprite/\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8/";
    // The number beside the kind tells the carts apart: this one has 5, the two larger handcarts 5
    // + 1 = 6 and 5 + 2 = 7, and the gift-box cart 8. All four are built as the Monster kind.
    AddPart(actors, carts + "\xec\x86\x90\xec\x88\x98\xeb\xa0\x88", BuildCharacterPart(CharacterPartKind::Monster, 5));
    // The carts the practice server offers to choose from ("!carts"): the
    // larger handcarts ("손수레1", "손수레2") and the gift-box cart ("선물상자카트").
    for (int n = 1; n <= 2; ++n)
        AddPart(actors, carts + "\xec\x86\x90\xec\x88\x98\xeb\xa0\x88" + std::to_string(n),
                BuildCharacterPart(CharacterPartKind::Monster, 5 + n));
    // The last of the four carts; its name carries no number, so it stands outside the loop.
    AddPart(actors, carts + "\xec\x84\xa0\xeb\xac\xbc\xec\x83\x81\xec\x9e\x90\xec\xb9\xb4\xed\x8a\xb8",
            BuildCharacterPart(CharacterPartKind::Monster, 8));
    AddPart(actors, "data/sprite/\xec\x9d\xb8\xea\xb0\x84\xec\xa1\xb1/\xeb\xaa\xb8\xed\x86\xb5/" + kMale +
                        "/\xea\xb0\x80\xeb\x93\x9c_" + kMale,
            BuildCharacterPart(CharacterPartKind::Body, 6));
    AddPart(actors, "data/sprite/cursors", BuildCharacterPart(CharacterPartKind::Cursor, 0));
    // The file takes its name from kSampleNpc, so a changed sprite name there moves the file along
    // with it.
    AddPart(actors, "data/sprite/npc/" + std::string(kSampleNpc.sprite), BuildCharacterPart(CharacterPartKind::Body, 7));
    AddPart(actors, "data/sprite/npc/" + std::string(kSampleDefaultSprite),
            BuildCharacterPart(CharacterPartKind::Monster, 7));
    // The default sprite goes into two folders. This pair is built from the same kind and number
    // as the one under npc/, so a change to one call has to be made in the other to keep them
    // alike.
    AddPart(actors, "data/" + kMonsterFolder + kSampleDefaultSprite, BuildCharacterPart(CharacterPartKind::Monster, 7));
    // Counts up with each monster, so each gets another number in the order of kSampleMonsters.
    // Putting a new one in the middle changes the numbers, and with them perhaps the looks, of
    // those that follow; adding it at the end leaves the others alone.
    int hue = 1;
    for (const SampleActorClass& monster : kSampleMonsters)
        AddPart(actors, "data/" + kMonsterFolder + monster.sprite, BuildCharacterPart(CharacterPartKind::Monster, hue++));
    // From here on actors has given up its contents; the heads and figures are part of the
    // archive, and later painters are checked against them.
    add(set.archive, std::move(actors));
    // Both tables lie directly below data/ and are made on the spot. A painter that wrote one of
    // these two names with other contents would be noted as a clash.
    add(set.archive, {{"data/msgStringTable.txt", MessageTable()}, {"data/ItemMoveInfoV5.txt", ItemMoveRestrictions()}});
    // The interface pictures come as a list of painters, run in the list's order. Adding a painter
    // to that list is enough. One that is also named below would run twice, which the merge lets
    // pass if it draws the same bytes each time.
    for (const SampleInterfacePainter painter : SampleInterfacePainters()) paint(painter);
    // Each painter handed to paint fills its map with names that start at the archive's root
    // ("data/..."). A new one needs its header among the includes and a line here or a place in
    // the list above. Where its line stands does not change a set without clashes.
    paint(AddSampleMenuButtons);
    paint(AddSampleNaviGuideAssets);
    paint(AddSampleWorldViewAssets);
    paint(AddSampleWorldMapAssets);
    // Brings the booking windows' buttons, row pictures and animation; the Lua texts for the same
    // windows come from BuildSampleBookingScripts as a map of texts and not through a painter.
    paint(AddSampleBookingAssets);
    paint(AddSampleKeypad);
    paint(AddSampleTradeAssets);
    paint(AddSampleEquipAssets);
    paint(AddSampleItemWindowAssets);
    paint(AddSampleMenuBarAssets);
    paint(AddSampleWebServiceAssets);
    paint(AddSampleInventoryAssets);
    paint(AddSampleStorageAssets);
    paint(AddSampleNpcShopAssets);
    paint(AddSampleVendingSetupAssets);
    paint(AddSampleRefineAssets);
    // Besides the pictures this brings tb_cashshop_banner.lua, so a Lua file reaches the archive
    // here through a painter and not with the scripts further down.
    paint(AddSampleCashShopWindowAssets);
    paint(AddSampleEquipmentWindowAssets);
    paint(AddSampleStylingAssets);
    paint(AddSampleStylingTabAssets);
    paint(AddSampleItemBoxAssets);
    paint(AddSampleAchievementAssets);
    paint(AddSampleQuestAssets);
    paint(AddSampleRouletteAssets);
    paint(AddSampleSkillTreeAssets);
    paint(AddSampleGraphicSettingsAssets);
    paint(AddSampleAttendanceAssets);
    paint(AddSampleSocialAssets);
    paint(AddSampleAntiBotAssets);
    paint(AddSampleFormWindowAssets);
    paint(AddSampleSmallWindowAssets);
    // Has a map for the client's folder as well as one for the archive, hence the other lambda;
    // paint would not accept a function with two parameters.
    paintBoth(AddSampleGuildInfoAssets);
    paint(AddSamplePartyAssets);
    paint(AddSampleRecruitmentAssets);
    paint(AddSampleMailAssets);
    paint(AddSampleMailComposeAssets);
    paint(AddSampleEntryQueueAssets);
    // This one fills both trees too. Its disk files meet the scripts taken up further down in the
    // same map, so a script name used in both places with different text is noted as a clash.
    paintBoth(AddSampleQuestScripts);
    // Also writes the shared drop-down arrow, radio buttons and resize grip. Another painter may
    // write them as well, provided the bytes are the same. A change to such a picture belongs in
    // the shared function, or the copies would part and be noted as a clash.
    paint(AddSampleChatRoomAssets);
    paint(AddSampleWhisperAssets);
    paint(AddSampleEmotionAssets);
    paint(AddSampleHomunAssets);
    // The practice homunculus and mercenary wait beside their owner: their
    // scripts have nothing to decide.
    add(set.disk, {{"AI/AI.lua", Bytes("-- The practice homunculus waits.\nfunction AI(id)\nend\n")},
                   {"AI/AI_M.lua", Bytes("-- The practice mercenary waits.\nfunction AI(id)\nend\n")}});
    paint(AddSampleBankBookAssets);
    paint(AddSampleTipAssets);
    // The two tip texts go to the client's folder, while what AddSampleTipAssets draws goes to the
    // archive.
    add(set.disk, {{"System/tipbox.lua", Bytes(SampleTipScript())}, {"tipOfTheday.txt", Bytes(SampleTipsOfTheDay())}});
    paint(AddSampleReplayAssets);

    // Being the last painter, it loses any clash with the others: a file it writes differently
    // from an earlier one is reported, and the earlier bytes stay.
    paint(AddSampleWindowGaps);

    // Passed without Bytes, since SampleEtcInfo hands back the file's bytes and not a text.
    add(set.archive, {{"data/etcinfo.txt", SampleEtcInfo()}});
    // The scripts come as one list and are parted by name. rfind with position 0 looks at the
    // start only, so a name that begins with "data/" goes to the archive and one such as
    // "System/iteminfo_true.lub" to the client's folder. Both keep their full name; nothing is cut
    // from it.
    SampleFiles archiveScripts, diskScripts;
    for (const auto& [name, text] : BuildSampleScripts())
        (name.rfind("data/", 0) == 0 ? archiveScripts : diskScripts).emplace(name, Bytes(text));
    // Whatever the practice server puts on the ground shows as its item's sprite.
    const std::vector<uint8_t>& itemTable = diskScripts.at("System/iteminfo_true.lub");
    // itemTable is a reference into diskScripts, so this has to come before diskScripts is moved
    // into the set. at throws std::out_of_range when the scripts bring no
    // "System/iteminfo_true.lub", so that name cannot be changed or dropped on its own. The bytes
    // are turned back into a string because SampleGroundItemSprites works from the table's text.
    add(set.archive, SampleGroundItemSprites(std::string(itemTable.begin(), itemTable.end())));
    // Merged like the pictures, so a script that repeats the path of an earlier file is compared
    // with it.
    add(set.archive, std::move(archiveScripts));
    // After this line itemTable must not be read, since the merge moves the contents out of
    // diskScripts.
    add(set.disk, std::move(diskScripts));
    // Each line of the waypoint list gives a map, a cell as x/y and a label that may hold blanks,
    // closed by "\r\n": "sample 60/60 Gate to the vale" stands for cell 60, 60 of the map sample.
    // The three maps named here also stand in the map_list of the booking scripts.
    add(set.disk,
        {{"notice_patch.txt", Bytes(SampleNoticeText())},
         // A waypoint list the navigation window's file button offers.
         {"Navigationdata/sample_places.txt", Bytes("sample 60/60 Gate to the vale\r\nsample_vale 20/20 Vale "
                                                    "landing\r\nvaldris 150/150 Market square\r\n")}});
    // The two maps are checked apart because they are written to separate trees. This has to
    // follow the last merge, as a file added later would not be compared. The entries go to the
    // end of the list, after those of the merges.
    AddSpellingClashes(set.archive, set.clashes);
    AddSpellingClashes(set.disk, set.clashes);
    return set;
}

// Builds the set and writes it only when its list of clashes is empty, so a clash leaves both
// folders as they were. In that case error is filled here; when writing fails, it is left to
// WriteFileTree.
bool WriteSampleData(const std::string& archiveFolder, const std::string& clientFolder, std::string& error) {
    const SampleDataSet set = BuildSampleData();
    if (!set.clashes.empty()) {
        // Only the first entry is named. The merges fill the list before the spelling checks do,
        // so a path written twice is named before one spelled in two ways. Once it is put right,
        // the next run names the next one.
        error = "two painters write " + set.clashes.front() + " with different pictures";
        return false;
    }
    // && stops at the first failure: if the archive's tree cannot be written, the client's folder
    // is not touched and error keeps the first message.
    return WriteFileTree(archiveFolder, set.archive, error) && WriteFileTree(clientFolder, set.disk, error);
}

}  // namespace tal::tools
