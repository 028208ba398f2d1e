/*
 * Keeps a table that maps a window id to its class name, size, position rule, layout record name
 * and opening behaviour. A position is stored as a rule, not as pixels: the short constexpr
 * helpers build a WindowAxis per axis, and Resolve turns it into a coordinate once the screen
 * length, window size and base length are known. Fill writes the rows into an array indexed by id,
 * and GetWindowIdRow builds that array on its first call and then hands out references to it. Ids
 * that Fill skips and ids outside the array both yield a default row.
 */
#include "ui/framework/WindowIdTable.h"

#include <array>
#include <cstddef>

namespace tal::ui {

// Works on one axis at a time, so x and y each need their own screen length, size and base. size
// matters only to kCentred and kHalfSize, base only to kCentreOf and kScaled. Divisions are
// whole-number and drop the fraction.
int WindowAxis::Resolve(int screen, int size, int base) const {
    int v = 0;
    switch (kind) {
    // kKeep shares the kAbs case, and KEEP has a = 0, so such an axis resolves to 0; a caller that
    // wants to leave the position alone must look at kind itself.
    case kKeep:
    case kAbs: v = a; break;
    // Keeps a's place within an area of length base centred on the screen: 185 with base 640 on a
    // 1024 screen gives 185 + 192 = 377.
    case kCentreOf: v = a + (screen - base) / 2; break;
    // Multiplying before dividing keeps the fraction: 300 * 768 / 480 is 480, whereas 768 / 480
    // first would drop to 1 and give 300.
    case kScaled: v = a * screen / base; break;
    // a is measured from the far edge to the window's near edge, so it has to include the window's
    // own size: a = 43 puts a 43 wide window flush against the edge.
    case kFromEnd: v = screen - a; break;
    // Ignores the size, so rows that want a centred window pass minus half of it: -98 for a width
    // of 196 gives 414 on 1024.
    case kHalf: v = screen / 2 + a; break;
    case kCentred: v = (screen - size) / 2 + a; break;
    // Rounds the two halves apart, which can differ by one from kCentred: screen 1024 and size 165
    // give 512 - 82 = 430 here, but 859 / 2 = 429 there.
    case kHalfSize: v = screen / 2 - size / 2; break;
    }
    // Added after the formula and therefore never scaled: S(300, -80) at 768 with base 480 is 480
    // - 80 = 400.
    return v + offset;
}

namespace {

using W = WindowAxis;
constexpr W KEEP{W::kKeep, 0, 0};
// The axis values pass through 16-bit casts, so the numbers given to these helpers must lie
// between -32768 and 32767.
constexpr W A(int n) { return {W::kAbs, static_cast<int16_t>(n), 0}; }
constexpr W C(int n) { return {W::kCentreOf, static_cast<int16_t>(n), 0}; }  // CX / CY
constexpr W S(int n, int off = 0) { return {W::kScaled, static_cast<int16_t>(n), static_cast<int16_t>(off)}; }
constexpr W E(int n) { return {W::kFromEnd, static_cast<int16_t>(n), 0}; }
constexpr W H(int n) { return {W::kHalf, static_cast<int16_t>(n), 0}; }
constexpr W CEN{W::kCentred, 0, 0};
constexpr W HS{W::kHalfSize, 0, 0};

constexpr IfOpen kShown = IfOpen::kShown, kReturned = IfOpen::kReturned, kNull = IfOpen::kNull,
                 kClosed = IfOpen::kClosed, kRemade = IfOpen::kRemade, kNew = IfOpen::kNew,
                 kHidden = IfOpen::kHidden, kByFlag = IfOpen::kShownByFlag, kSpecial = IfOpen::kSpecial;
constexpr bool OWN = true, NO = false;

using Rows = std::array<WindowIdRow, 346>;

// The array is indexed without a check, so each id must be below 346, and a second row with the
// same id would replace the first. The order of the calls does not matter as long as the ids
// differ.
void Fill(Rows& r) {
    // notes is a set of flags joined with |. closes and also hold window ids, with -1 for none; a
    // row that uses only also must still spell out notes and closes, as row 23 does.
    auto R = [&](int id, const char* cls, int w, int h, W x, W y, bool own, const char* layout, IfOpen open,
                 uint16_t notes = 0, int closes = -1, int also = -1) {
        r[id] = {cls,  static_cast<int16_t>(w), static_cast<int16_t>(h), x, y, own, layout, open, notes,
                 static_cast<int16_t>(closes), static_cast<int16_t>(also)};
    };
    // 55 is the lower of the two heights IsValid accepts for BASICINFOWNDINFO; the record's
    // default is 134.
    R(0, "UIBasicInfoWnd", 220, 55, A(0), A(0), OWN, "BASICINFOWNDINFO", kSpecial, kSnap);
    R(1, "UINewChatWnd", 600, 98, KEEP, KEEP, OWN, nullptr, kReturned, kMsg34NullEveryCall);
    R(2, "UISelectServerWnd", 280, 200, C(185), S(300, -80), NO, nullptr, kNew);
    R(3, "UILoginWnd", 301, 132, C(185), S(300), OWN, nullptr, kNew);
    R(4, "UIMakeCharWnd", 150, 286, CEN, CEN, NO, nullptr, kNew);
    R(6, "UIWaitWnd", 280, 120, C(185), S(300), NO, nullptr, kNew);
    R(7, "UILoadingWnd", 240, 15, H(-100), H(160), OWN, nullptr, kShown);
    R(8, "UIItemWnd", 280, 120, A(0), A(120), OWN, "ITEMWNDINFO", kShown, kReplayNote | kSnap | kSetsShow);
    R(9, "UIToolTipWnd", 200, 120, C(185), S(300), NO, nullptr, kNew);
    R(10, "UIEquipWnd", 280, 167, C(185), S(300), OWN, "EQUIPWNDINFO", kShown, kSnap | kSetsShow);
    // The closes column names id 21, the level-up notice; row 37 names 49, the job level-up
    // notice, in the same way.
    R(11, "UIStatusWnd", 280, 120, C(185), S(300), OWN, "STATUSWNDINFO", kShown, kSnap | kSetsShow, 21);
    R(12, "UIItemCollectionWnd", 280, 120, C(185), S(300), OWN, "ITEMCOLLECTIONWNDINFO", kShown);
    // 145 is the 128 width plus 17, so the gap at the right equals the 17 at the top: on a 1024
    // wide screen the window covers x 879 to 1007.
    R(14, "UIMinimapZoomWnd", 128, 140, E(145), A(17), OWN, nullptr, kShown);
    R(15, "UIItemDropCntWnd", 182, 46, C(200), S(200), OWN, nullptr, kReturned);
    R(16, "UISayDialogWnd", 280, 180, C(200), S(100), OWN, "SAYDIALOGWNDINFO", kShown);
    R(17, "UIChooseWnd", 280, 120, C(200), S(300), OWN, "CHOOSEWNDINFO", kShown);
    R(18, "UIMenuWnd", 4, 4, C(200), S(300), OWN, nullptr, kShown);
    R(19, "UIRestartWnd", 280, 120, C(185), S(300), OWN, nullptr, kShown);
    R(20, "UINoticeConfirmWnd", 280, 120, C(185), S(300), NO, nullptr, kNew);
    // Size and distance are both 43, which puts the window flush in the bottom right corner, at
    // 981, 725 on 1024 x 768. Row 49 takes the bottom left.
    R(21, "UINotifyLevelUpWnd", 43, 43, E(43), E(43), OWN, nullptr, kShown);
    R(22, "UIItemShopWnd", 280, 120, A(0), A(200), OWN, "ITEMSHOPWNDINFO", kShown);
    R(23, "UIItemPurchaseWnd", 280, 120, A(300), A(200), OWN, "ITEMPURCHASEWNDINFO", kShown, 0, -1, 50);
    R(24, "UIItemSellWnd", 280, 120, A(300), A(200), OWN, "ITEMSELLWNDINFO", kShown);
    R(25, "UIChooseSellBuyWnd", 280, 120, C(185), S(300), OWN, nullptr, kShown);
    R(26, "UIComboBoxWnd", 16, 16, C(200), S(300), OWN, nullptr, kShown);
    R(27, "UIChatRoomMakeWnd", 280, 120, C(185), S(300), OWN, nullptr, kShown);
    R(28, "UIChatRoomWnd", 280, 120, C(200), S(300), OWN, "CHATROOMWNDINFO", kShown);
    R(29, "UIPasswordWnd", 176, 46, C(200), S(200), OWN, nullptr, kShown);
    R(30, "UIChatRoomChangeWnd", 280, 120, C(185), S(300), OWN, nullptr, kShown);
    R(31, "UIExchangeWnd", 560, 377, C(100), S(100), OWN, nullptr, kShown);
    R(32, "UIExchangeAcceptWnd", 280, 120, C(200), S(200), OWN, "EXCHANGEACCEPTWNDINFO", kShown);
    R(33, "UIItemStoreWnd", 280, 458, C(200), S(200), OWN, "ITEMSTOREWNDINFO", kShown);
    R(34, "UIMessengerGroupWnd", 273, 326, C(200), S(200), OWN, "MESSENGERGROUPWNDINFO", kShown, kSetsShow);
    R(35, "UIJoinPartyAcceptWnd", 280, 120, C(200), S(200), OWN, nullptr, kShown);
    R(36, "UIShortCutWnd", 290, 34, C(200), S(200), OWN, "SHORTCUTWNDINFO", kReturned, kSnap);
    R(37, "UINewSkillListWnd", 560, 400, C(50), S(50), OWN, "SKILLLISTWNDINFO", kShown, kSetsShow, 49);
    R(38, "UITipOfTheDayWnd", 280, 180, C(200), S(120), OWN, nullptr, kShown);
    R(39, "UIChooseWarpWnd", 280, 120, C(200), S(300), OWN, nullptr, kShown);
    R(40, "UIMerchantItemWnd", 280, 120, C(200), S(120), OWN, "MERCHANTITEMWNDINFO", kShown, kSetsShow);
    R(41, "UIMerchantShopMakeWnd", 400, 260, C(185), S(200), OWN, "MERCHANTSHOPMAKEWNDINFO", kShown, 0, -1, 42);
    R(42, "UIMerchantMirrorItemWnd", 280, 120, C(0), S(120), OWN, "MERCHANTMIRRORITEMWNDINFO", kShown);
    R(43, "UIMerchantItemShopWnd", 280, 120, A(0), A(200), OWN, "MERCHANTITEMSHOPWNDINFO", kShown);
    R(44, "UIMerchantItemPurchaseWnd", 280, 120, A(300), A(200), OWN, "MERCHANTITEMPURCHASEWNDINFO", kShown);
    R(45, "UIMerchantItemMyShopWnd", 280, 120, A(0), A(200), OWN, "MERCHANTITEMMYSHOPWNDINFO", kShown);
    // The offset of -120 equals the height, so the window's bottom edge lies where the S(300)
    // windows begin: at 768 with base 480 it spans 360 to 480. Row 50 does the same with 34.
    R(46, "UISkillDescribeWnd", 280, 120, C(185), S(300, -120), OWN, nullptr, kShown);
    R(47, "UICardItemIllustWnd", 300, 417, C(0), S(0), OWN, nullptr, kShown);
    R(48, "UIQuitWnd", 280, 120, C(185), S(300), OWN, nullptr, kShown);
    R(49, "UINotifyJobLevelUpWnd", 43, 43, A(0), E(43), OWN, nullptr, kShown);
    R(50, "UIItemParamChangeDisplayWnd", 280, 34, C(185), S(300, -34), OWN, "ITEMPARAMCHANGEDISPLAYWNDINFO", kShown);
    R(51, "UICandidateWnd", 292, 34, CEN, CEN, OWN, nullptr, kSpecial);
    R(52, "UICompositionWnd", 34, 34, A(0), A(0), OWN, nullptr, kShown);
    R(53, "UIPartySettingWnd", 130, 180, C(200), S(120), OWN, "PARTYSETTINGWNDINFO", kShown);
    R(55, "UISkillNameChangeWnd", 280, 48, C(185), C(180), OWN, nullptr, kShown);
    R(56, "UINpcEditDialogWnd", 176, 46, C(200), S(200), OWN, nullptr, kShown);
    R(58, "UINotifyItemObtainWnd", 180, 32, C(220), A(75), OWN, nullptr, kShown);
    // The parenthesised name is a label and not a class: the tab windows themselves are rows 60 to
    // 66. Row 69 is a label of the same sort.
    R(59, "(guild tab)", 0, 0, KEEP, KEEP, NO, nullptr, kSpecial);
    const char* guild[] = {"UIGuildInfoManageWnd", "UIGuildMemberManageWnd", "UIGuildPositionManageWnd",
                           "UIGuildSkillWnd",      "UIGuildBanishedMemberWnd", "UIGuildNoticeWnd",
                           "UIGuildTotalInfoWnd"};
    // The array's order fixes the ids, tab 3 being 63, UIGuildSkillWnd. All seven name one layout
    // record, whose extra[0] IsValid holds to 0 to 6, so an eighth tab would need that limit
    // raised and would land on 67, the whisper window's id.
    for (int tab = 0; tab < 7; ++tab) R(60 + tab, guild[tab], 400, 317, A(0), A(147), OWN, "GUILDWNDINFO", kShown);
    R(68, "UIFriendOptionWnd", 213, 90, C(200), S(120), OWN, "FRIENDOPTIONWNDINFO", kShown);
    R(69, "(messenger tab)", 0, 0, KEEP, KEEP, NO, nullptr, kSpecial);
    R(70, "UIJoinGuildAcceptWnd", 280, 120, C(200), S(200), OWN, nullptr, kShown);
    R(72, "UIAllyGuildAcceptWnd", 280, 120, C(200), S(200), OWN, nullptr, kShown);
    R(73, "UIItemIdentifyWnd", 200, 200, C(200), S(200), OWN, "ITEMIDENTIFYWNDINFO", kShown);
    R(74, "UIItemCompositionWnd", 200, 200, C(200), S(200), OWN, "ITEMCOMPOSITIONWNDINFO", kShown);
    R(75, "UIGuildLeaveReasonDescWnd", 280, 80, C(200), S(120), OWN, nullptr, kShown);
    R(76, "UIGuildBanReasonDescWnd", 280, 80, C(200), S(120), OWN, nullptr, kShown);
    R(77, "UIMonsterInfoWnd", 400, 200, A(0), A(0), NO, nullptr, kNew);
    R(78, "UIIllustWnd", 4, 4, C(200), S(120), OWN, nullptr, kSpecial);
    R(79, "UIMakeTargetListWnd", 280, 150, C(185), S(300, -60), OWN, nullptr, kShown);
    R(80, "UIMakeTargetProcessWnd", 280, 150, C(185), S(300, -60), OWN, nullptr, kShown);
    R(81, "UIMakeTargetResultWnd", 280, 120, C(185), S(300, -60), OWN, nullptr, kShown);
    R(82, "UICombinedCardItemCollectionWnd", 280, 120, C(185), S(300), OWN, "COMBINEDCARDITEMCOLLECTIONWNDINFO",
      kShown);
    R(84, "UITalkboxTrapInputWnd", 280, 120, C(185), S(300, -60), NO, nullptr, kNew);
    R(85, "UIKeyStrokeWnd", 60, 18, C(185), S(300, -60), OWN, nullptr, kShown);
    R(86, "UIEmotionWnd", 375, 260, C(185), S(300, -60), OWN, "EMOTIONWNDINFO", kShown, kMsg34BeforeList);
    R(87, "UIEmotionListWnd", 246, 330, C(185), S(400, -60), OWN, "EMOTIONLISTWNDINFO", kShown, kMsg34BeforeList);
    R(88, "UIPetInfoWnd", 280, 160, C(185), S(400, -60), OWN, "PETINFOWNDINFO", kShown, kMsg34BeforeList);
    R(90, "UIPetEggListWnd", 200, 200, C(200), S(200), OWN, nullptr, kShown);
    R(91, "UIPetTamingDeceiveWnd", 196, 256, H(-98), H(-128), OWN, nullptr, kShown);
    R(93, "UINoticeWnd", 600, 400, C(33), C(40), NO, nullptr, kNew);
    R(94, "UIMakingArrowListWnd", 200, 200, C(200), S(200), OWN, nullptr, kShown);
    R(95, "UISelectCartWnd", 385, 98, C(200), S(200), OWN, nullptr, kShown);
    R(99, "UISpellListWnd", 200, 200, C(200), S(200), OWN, nullptr, kRemade);
    R(100, "UINpcTextEditDialogWnd", 346, 46, C(200), S(200), OWN, nullptr, kShown);
    R(101, "UIGraffiStrboxWnd", 280, 120, C(185), S(300, -60), NO, nullptr, kNew);
    R(103, "UIProhibitListWnd", 500, 400, C(100), S(100), OWN, nullptr, kShown);
    R(104, "UICoupleAcceptWnd", 280, 120, C(200), S(200), OWN, nullptr, kShown);
    R(105, "UIBabyAcceptWnd", 280, 120, C(200), S(200), OWN, nullptr, kShown);
    R(106, "UIBookWnd", 600, 420, C(0), S(0), OWN, nullptr, kShown);
    R(107, "UIItemRepairWnd", 280, 150, C(185), S(300, -60), OWN, nullptr, kShown);
    R(109, "UIJoinFriendAcceptWnd", 280, 120, C(200), S(200), OWN, nullptr, kShown);
    R(110, "UIBabyAcceptWnd2", 280, 120, C(200), S(200), OWN, nullptr, kShown);
    R(111, "UIWeaponRefineWnd", 280, 150, C(185), S(300, -60), OWN, nullptr, kShown);
    R(112, "UICommandListWnd", 250, 200, C(400), S(200), OWN, nullptr, kShown);
    R(113, "UIHomunInfoWnd", 280, 208, C(185), S(400, -60), OWN, "HOMUNINFOWNDINFO", kShown, kMsg34BeforeList);
    // UIWndInfo has no entry for this name, so a record under it passes with any positive size
    // inside the screen, and SetDefault leaves it unchanged. SKILLLIST126 is in the same position.
    R(114, "UISkillListWnd", 280, 120, C(200), S(200), OWN, "SKILLLIST114", kShown, kSetsShow);
    R(116, "UIAutoMessageWnd", 280, 48, C(185), C(180), OWN, nullptr, kShown);
    R(119, "UIStarPlaceAcceptWnd", 280, 120, C(200), S(200), OWN, nullptr, kShown);
    R(125, "UIMerInfoWnd", 280, 180, C(185), S(400, -60), OWN, "MERINFOWNDINFO", kShown, kMsg34BeforeList);
    R(126, "UISkillListWnd", 280, 120, C(200), S(200), OWN, "SKILLLIST126", kShown, kSetsShow);
    R(127, "UISelCharForUServerWnd", 540, 400, CEN, CEN, OWN, nullptr, kNew);
    R(128, "UIChangeNameWnd", 184, 105, C(260), C(180), OWN, nullptr, kShown);
    R(129, "UIRebirthWnd", 280, 143, C(185), S(300), OWN, nullptr, kShown);
    // Rows 130 and 131 share a class and differ in the layout name alone, which is what gives them
    // different default x values, 0 and 300.
    R(130, "UISubChatHisWnd", 300, 95, KEEP, KEEP, OWN, "SUBCHATWNDST", kHidden, kMadeHidden);
    R(131, "UISubChatHisWnd", 300, 95, KEEP, KEEP, OWN, "SUBCHATWNDBT", kHidden, kMadeHidden);
    R(132, "UIBattleMsgOptionWnd", 280, 200, C(400), S(200), OWN, nullptr, kShown);
    R(133, "UISubChatMiniWnd", 5, 5, KEEP, KEEP, OWN, nullptr, kShown);
    R(137, "UIMemorialDunWnd", 200, 150, A(0), A(310), OWN, nullptr, kShown);
    R(138, "UIYourItemWnd", 280, 120, C(200), S(200), OWN, nullptr, kShown);
    R(139, "UIEquipWnd", 280, 167, C(185), S(300), OWN, nullptr, kShown, kSnap);
    R(140, "UITaMapWnd", 0, 0, A(0), A(0), OWN, nullptr, kShown, kScreenSize);
    R(143, "UINotifyQuestWnd", 43, 43, E(43), E(43), OWN, nullptr, kShown);
    // Seven ids, 146 to 152, plus row 309 make eight windows of this class, as many as
    // StoreSubIndex allows. 140 x 145 is also the smallest size IsValid accepts for one.
    for (int id = 146; id <= 152; ++id)
        R(id, "UIItemStoreSubWnd", 140, 145, KEEP, KEEP, OWN, nullptr, kSpecial);
    R(153, "UIItemStoreFindWnd", 140, 145, C(200), S(200), OWN, "ITEMSTOREFINDWNDINFO", kShown);
    R(155, "UIEscOptionWnd", 280, 143, C(185), S(300), OWN, nullptr, kShown);
    for (int id : {156, 158, 159, 165, 166, 167, 181, 182, 183, 191})
        R(id, "(script-placed)", 0, 0, KEEP, KEEP, id == 156, nullptr, kSpecial);
    R(157, "UIEntryQueueWnd", 350, 350, KEEP, KEEP, NO, "BATTLEFIELDWNDINFO", kShown);
    // ITEMSHOPWNDINFO is named by rows 22, 160, 254 and 334, so a change to that kind's rule or
    // default reaches all four.
    R(160, "UIItemShopWnd2", 280, 120, A(0), A(200), OWN, "ITEMSHOPWNDINFO", kShown);
    R(161, "UIItemSellWnd2", 280, 120, A(300), A(200), OWN, "ITEMSELLWNDINFO", kShown);
    R(163, "UIMixAcceptWnd", 280, 120, C(200), S(200), OWN, nullptr, kShown);
    // The smallest size that passes: the record's rule is above 151 and above 198. Row 170 stands
    // at the same limit under its own name.
    R(164, "UISeekPartyWnd", 152, 199, C(200), S(200), OWN, "BOOKINGWNDINFO", kShown);
    R(168, "UISeekPartyMBWnd", 360, 350, C(200), S(200), OWN, "BOOKINGMBWNDINFO", kClosed);
    R(169, "UISeekPartyListWnd", 550, 350, C(200), S(200), OWN, "BOOKINGLISTWNDINFO", kClosed);
    R(170, "UIJobListWnd", 152, 199, C(200), S(200), OWN, "BOOKINGMBCHECKWNDINFO", kNull);
    R(173, "UIPartyBookingHelpWnd", 320, 199, C(200), S(200), OWN, nullptr, kNull);
    // The BUYINGSTORE names have no entry in UIWndInfo's table, so the merchant kinds' size rules
    // do not apply to rows 174 to 179 even where the class is the same.
    R(174, "UIMerchantShopMakeWnd", 360, 289, C(185), S(200), OWN, "BUYINGSTOREMAKEWNDINFO", kShown);
    R(175, "UIMerchantMirrorItemWnd", 280, 120, C(0), S(120), OWN, "BUYINGSTOREMIRRORITEMWNDINFO", kShown);
    R(176, "UIMerchantItemMyShopWnd", 280, 120, A(0), A(200), OWN, "BUYINGSTOREITEMMYSHOPWNDINFO", kShown);
    R(177, "UIMerchantItemShopWnd", 350, 120, A(0), A(200), OWN, "BUYINGSTOREITEMSHOPWNDINFO", kShown);
    R(178, "UIMerchantItemPurchaseWnd", 280, 120, A(300), A(200), OWN, "BUYINGSTOREITEMSELLWNDINFO", kShown);
    R(179, "UIMerchantMirrorItemWnd", 280, 120, A(300), A(0), OWN, "BUYINGSTOREMIRRORSELLLISTWNDINFO", kShown);
    R(180, "UILoginOTPWnd", 280, 142, C(185), S(300), OWN, nullptr, kNew);
    R(184, "UInCashWnd", 640, 540, C(0), S(30), OWN, "CASHSHOPWNDINFO", kShown, kSnap);
    R(186, "UISelectReplayDataWnd", 280, 311, C(320 - 140), C(240 - 160), NO, nullptr, kNew);
    // With a base of 640 x 480 the scaled part is the full screen length, and the offset takes off
    // the window's size, so it sits in the bottom right corner: 827, 630 on 1024 x 768.
    R(187, "UIReplayControlWnd", 197, 138, S(640, -197), S(480, -138), OWN, nullptr, kNull);
    R(190, "UInCash_CallWnd", 43, 43, E(187), A(16), OWN, nullptr, kByFlag);
    R(196, "CUICollectionSystemWnd", 196, 256, H(-98), H(-128), OWN, nullptr, kShown);
    R(198, "UIReplayRECControlWnd", 194, 34, C(259), C(230), OWN, "REPLAYRECCONTROLWNDINFO", kNull);
    R(199, "UISecondPasswordInputWnd", 540, 365, KEEP, KEEP, OWN, nullptr, kSpecial);
    R(200, "UISecondPasswordEditWnd", 540, 365, KEEP, KEEP, OWN, nullptr, kSpecial);
    R(201, "UIMonsterDisplayWnd", 100, 150, C(0), S(0), OWN, nullptr, kShown);
    R(203, "UINavigationV4Wnd", 272, 338, KEEP, KEEP, OWN, "NAVIGATIONWNDINFO", kNull,
      kReplayNote | kMsg34BeforeList);
    R(204, "UIQuestDisplay", 250, 400, KEEP, A(150), OWN, "QUESTDISPWNDINFO", kSpecial, kLayer5);
    R(207, "UIPartySettingWnd", 130, 220, C(200), S(120), OWN, "PARTYSETTINGWNDINFO", kShown);
    R(208, "UIPartyInvitationToWnd", 150, 100, C(200), S(120), OWN, nullptr, kShown);
    // These two size and place themselves once made.
    R(209, "UIEntryQueueStandByWnd", 240, 100, KEEP, KEEP, NO, nullptr, kShown);
    R(210, "UIEntryQueueRequestWnd", 240, 100, KEEP, KEEP, NO, nullptr, kShown);
    R(211, "UIEntryQueueHelpWnd", 100, 100, KEEP, KEEP, NO, nullptr, kShown);
    R(212, "UIGuildHelperWnd", 200, 100, C(220), C(120), OWN, "GUILDHELPERWNDINFO", kShown);
    R(213, "UICreateGuildWnd", 150, 100, C(200), C(120), OWN, nullptr, kShown);
    R(214, "UIGuildTipWnd", 330, 230, KEEP, KEEP, OWN, nullptr, kShown);
    R(215, "UICreateGuildWnd", 150, 100, C(200), C(120), OWN, nullptr, kShown);
    R(227, "CMergeItemWnd", 1, 1, H(0), H(0), NO, nullptr, kReturned, kShowBeforeList);
    R(229, "UINavigationHelpWnd", 310, 200, A(100), A(100), NO, nullptr, kNull);
    R(230, "UIMerchantItemPurchaseMSGWnd", 300, 150, CEN, CEN, NO, nullptr, kRemade);
    R(234, "UIItemCollection_ComparisonWnd", 280, 120, KEEP, KEEP, OWN, nullptr, kShown, kMsg34NullEveryCall);
    R(237, "UIClanInfoManageWnd", 400, 317, A(0), A(147), OWN, "CLANWNDINFO", kShown);
    R(250, "UICombinedCardItemCollection_ComparisonWnd", 280, 120, C(185), S(300), OWN,
      "COMBINEDCARDITEMCOLLECTIONWNDINFO", kShown);
    R(253, "UIGuild_Storage_Log", 400, 250, H(-300), H(-225), OWN, nullptr, kShown);
    R(254, "UIParaItemShopWnd", 280, 120, A(0), A(200), OWN, "ITEMSHOPWNDINFO", kShown);
    R(255, "UIParaItemPurchaseWnd", 280, 120, A(300), A(200), OWN, "ITEMPURCHASEWNDINFO", kShown);
    R(256, "UIParaResultWnd", 280, 120, A(300), A(200), OWN, nullptr, kShown, kMsg34NullEveryCall);
    R(257, "UIMerchantItemLogWnd", 450, 152, A(0), A(200), NO, nullptr, kReturned, kMadeHidden);
    R(258, "UIMerchantItemLogWnd", 450, 152, A(0), A(200), NO, nullptr, kReturned, kMadeHidden);
    R(259, "UISecondCostumeWnd", 395, 205, C(200), S(200, 46), OWN, nullptr, kReturned,
      kShowBeforeList | kFrameOpenCheck);
    R(260, "UIComboBoxIDWnd", 16, 16, C(200), S(300), OWN, nullptr, kShown);
    R(261, "UIPetEvolutionWnd", 290, 400, CEN, CEN, NO, nullptr, kShown);
    // Stands 4 pixels to the left of row 190: 234 - 187 is 47, and the window is 43 wide. Row 268
    // shares the column of 190, lower down at 71.
    R(262, "UIOpenMailBoxWnd", 43, 43, E(234), A(16), OWN, nullptr, kShown);
    R(263, "UITadexInboxWnd", 309, 416, C(100), S(100), OWN, nullptr, kShown);
    R(264, "UITadexComposeWnd", 300, 400, C(120), S(120), OWN, nullptr, kShown);
    R(265, "UITadexContentsWnd", 300, 400, C(120), S(120), OWN, nullptr, kShown);
    R(267, "UIMileageWnd", 150, 70, E(480), A(12), NO, nullptr, kByFlag);
    R(268, "UIOpenRoulletteWnd", 43, 43, E(187), A(71), OWN, nullptr, kByFlag);
    R(269, "UIRoulletteWnd", 640, 497, H(-320), H(-240), OWN, nullptr, kShown);
    R(270, "UIAchievementWnd", 750, 468, CEN, CEN, NO, nullptr, kReturned, kShowBeforeList | kFrameOpenCheck);
    // E(350) and CEN give the same place as SetDefault does for this kind, W - 350 and (H - 150) /
    // 2; changing one alone would make the row and the fallback differ.
    R(271, "UIAchTracingWnd", 300, 150, E(350), CEN, NO, "ACHTRACINGWNDINFO", kReturned,
      kLayer5 | kShowBeforeMsg34 | kFrameOpenCheck);
    R(273, "UIMiniMapWnd", 0, 0, KEEP, KEEP, OWN, "MINIMAPWNDINFO", kSpecial, kShowBeforeList);
    R(274, "UIEditctrlWnd", 250, 42, KEEP, KEEP, OWN, nullptr, kSpecial, kShowBeforeList);
    R(275, "UIBank_NewWnd", 280, 153, H(-140), H(-77), OWN, nullptr, kShown);
    R(276, "UIRoundBoxTooltipWnd", 100, 200, C(185), S(300, -120), OWN, nullptr, kShown);
    R(277, "UINewSelectCharWnd", 0, 0, CEN, CEN, OWN, nullptr, kSpecial);
    R(278, "UINewMakeCharWnd", 794, 422, CEN, CEN, NO, nullptr, kSpecial);
    R(281, "UIStylingShopWnd", 400, 250, CEN, CEN, NO, nullptr, kShown);
    R(282, "UIConnectTwitterWnd", 318, 382, CEN, CEN, NO, nullptr, kReturned);
    R(283, "UIControlRectWnd", 0, 0, KEEP, KEEP, NO, nullptr, kReturned, kScreenSize);
    R(284, "UICaptchaRegisterWnd", 290, 211, CEN, CEN, OWN, nullptr, kShown);
    R(285, "UIMacroDetectorWnd", 340, 312, CEN, CEN, OWN, nullptr, kShown);
    R(286, "UIMacroReporterWnd", 209, 308, E(259), CEN, OWN, "MACROREPORTERWNDINFO", kShown, kShowBeforeMsg34);
    R(287, "UIMacroUserInfoWnd", 200, 37, CEN, CEN, OWN, nullptr, kShown);
    R(288, "UICaptchaPreviewWnd", 220, 90, CEN, CEN, OWN, nullptr, kShown);
    R(289, "UIViewCameraInfoWnd", 150, 100, E(200), A(200), NO, nullptr, kByFlag, kLayer1);
    R(290, "UILeporeBoxWnd", 400, 250, CEN, CEN, NO, nullptr, kNull);
    R(291, "UITransMenuWnd", 30, 40, KEEP, KEEP, NO, nullptr, kSpecial);
    R(293, "UIRenderTargetWnd", 0, 0, A(0), A(0), NO, nullptr, kNull, kQuarterScreen);
    R(294, "UIPreviewEquipWnd", 280, 260, CEN, CEN, NO, "PREVIEWEQUIPWNDINFO", kReturned, kMsg34BeforeList);
    R(295, "UIRefiningWnd", 264, 346, CEN, CEN, NO, nullptr, kSpecial);
    R(302, "UILeporeUpgradeBoxWnd", 400, 250, CEN, CEN, NO, nullptr, kReturned);
    R(303, "UIHotkeyGuideWnd", 934, 498, CEN, CEN, NO, nullptr, kReturned);
    R(304, "UIVideoWnd", 0, 0, A(0), A(0), NO, nullptr, kReturned, kScreenSize);
    // DETAILLEVELWNDINFO is an exact-size kind, so a new size here must also go into the UIWndInfo
    // entry or stored records of that size are replaced.
    R(305, "UIGraphicSettingWnd", 400, 350, C(200), S(200), NO, "DETAILLEVELWNDINFO", kShown);
    R(306, "UINavigationroadiconWnd", 158, 102, KEEP, KEEP, NO, nullptr, kSpecial);
    R(307, "UIMenuIconWnd", 220, 197, A(0), A(225), NO, nullptr, kReturned);
    R(308, "UIShowWarpWnd", 280, 120, C(200), S(300), NO, nullptr, kShown);
    R(309, "UIItemStoreSubWnd", 140, 145, C(200), S(200), OWN, nullptr, kSpecial);
    R(314, "UINavigationRuideWnd", 150, 338, KEEP, KEEP, NO, nullptr, kSpecial);
    R(315, "UITipboxWnd", 480, 365, C(120), S(120), OWN, nullptr, kShown);
    R(318, "UICashShopWnd", 723, 540, CEN, CEN, OWN, nullptr, kReturned, kMsg34BeforeList | kMsg34NullEveryCall);
    R(321, "UIRenewQuestWnd", 381, 466, CEN, CEN, NO, "QUESTWNDINFO", kShown, kReplayNote | kSnap | kSetsShow, 143);
    R(322, "UIRenewDetailQuestInfoWnd", 342, 412, CEN, CEN, NO, nullptr, kSpecial, kReplayNote | kSnap);
    R(323, "UIRegisterPartyWnd", 220, 215, H(240), H(170), OWN, "ADVEN_REGISTERWNDINFO", kReturned);
    R(324, "UIAdvenPartyBoardWnd", 480, 340, HS, HS, OWN, "ADVEN_PARTYBOARDWNDINFO", kReturned);
    R(325, "UIRPImageWnd2", 301, 132, C(185), S(300), OWN, nullptr, kReturned);
    R(326, "UIRequestJoinPartyWnd", 220, 160, HS, HS, OWN, nullptr, kReturned);
    R(328, "UICheckAttendanceWnd", 488, 413, CEN, CEN, NO, nullptr, kReturned);
    R(332, "UIDisconnectedServerMsgWnd", 280, 120, C(185), S(300), NO, nullptr, kNew);
    R(333, "UINoteWnd", 358, 275, CEN, CEN, NO, nullptr, kSpecial, kMsg34BeforeList);
    R(334, "UIBartermarketWnd", 280, 400, A(0), A(200), OWN, "ITEMSHOPWNDINFO", kReturned);
    R(335, "UIBarterItemPurchaseWnd", 280, 120, A(300), A(200), OWN, "ITEMPURCHASEWNDINFO", kReturned);
    R(340, "UIAccountLimitedToolWnd", 390, 280, HS, HS, NO, nullptr, kReturned, kShowBeforeList);
    R(341, "UIExpandedBartermarketWnd", 366, 366, A(200), A(200), OWN, nullptr, kReturned);
    // 586 is 200 + 366 + 20, so the window stands 20 pixels to the right of row 341, which has to
    // keep its place and width for the two not to overlap.
    R(342, "UIExpandedBarterItemPurchaseWnd", 366, 366, A(586), A(200), OWN, nullptr, kReturned);
    // 345 is the last index the 346 entries allow; a higher id needs a larger Rows first.
    R(345, "UIApplyForPartyWnd", 220, 190, H(240), H(-170), OWN, "ADVEN_JOINWNDINFO", kReturned);
}

}  // namespace

// The table is built once, on the first call, and the initialisation of a local static is
// thread-safe in C++. The rows do not move afterwards, so a caller may keep the reference.
const WindowIdRow& GetWindowIdRow(int id) {
    static const Rows rows = [] {
        // The braces give the ids that Fill skips, such as 5, the same default row as none;
        // without them their plain fields could be unset.
        Rows r{};
        Fill(r);
        return r;
    }();
    static const WindowIdRow none{};
    // Negative ids and ids from 346 up answer the empty row rather than reading past the array; an
    // unused id looks just the same to the caller.
    return id >= 0 && id < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(id)] : none;
}

}  // namespace tal::ui
