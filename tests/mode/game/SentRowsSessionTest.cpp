// Rows of the practice server's table of sent ids that the longer sessions
// leave out, each sent by the request or word its row names: a title
// chosen, a swap set entry taken out that is not there, a store search that
// finds nothing, a chat room opened and changed, a party advert's jobs
// changed, an attachment taken off a mail never begun, the effect walk said
// twice; and the cash shop opened on the second map in the older form.
#include "support/WordSession.h"
#include "PracticeCashShop.h"
#include "PracticeEffectWords.h"
#include "ui/windows/items/ItemWindows.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace sent_rows_session_test {

using SentRowsSession = tal::test::WordSession;

const tal::practice::SentIdRow* RowOf(uint16_t id) {
    for (const tal::practice::SentIdRow& row : tal::practice::SentIdTable())
        if (row.id == id) return &row;
    return nullptr;
}

std::vector<uint8_t> ChatRoomSettings(uint16_t id, const std::string& title) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(0);
    w.U16(5);  // the most members
    w.U8(1);   // open to all
    w.FixedString("", 8);
    w.Raw(title);
    return w.Framed();
}

TEST_F(SentRowsSession, EachRowIsSentByWhatItNames) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    struct Step {
        const char* what;
        std::vector<std::vector<uint8_t>> requests;  // or a chat word
        const char* word;
        std::vector<uint16_t> ids;
    };
    tal::ByteWriter title, swap, search, advert, jobs, detach;
    title.U16(0x0A2E);
    title.I32(1);
    swap.U16(0x0A99);
    swap.U16(99);
    search.U16(0x0835);
    search.U16(19);
    search.U8(0);   // sellers
    search.I32(0);  // any price
    search.I32(0);
    search.U8(1);
    search.U8(0);
    search.I32(1);  // an item no practice store sells
    advert.U16(0x0802);
    advert.I16(1);
    advert.U16(1);
    for (int i = 0; i < 6; ++i) advert.I16(-1);
    jobs.U16(0x0808);
    for (int i = 0; i < 6; ++i) jobs.I16(static_cast<int16_t>(i == 0 ? 1 : -1));
    detach.U16(0x0A06);
    detach.U16(2);
    detach.U16(1);
    const std::vector<Step> steps = {
        {"a title chosen", {title.Bytes()}, nullptr, {0x0A2F}},
        {"a swap entry that is not there", {swap.Bytes()}, nullptr, {0x0A9A}},
        {"a search that finds nothing", {search.Bytes()}, nullptr, {0x0837}},
        {"a chat room opened and changed",
         {ChatRoomSettings(0x00D5, "Lantern readers"), ChatRoomSettings(0x00DE, "Lantern talkers")}, nullptr,
         {0x00D6, 0x00DF}},
        {"an advert's jobs changed", {advert.Bytes(), jobs.Bytes()}, nullptr, {0x0803, 0x080A}},
        {"an attachment off a mail never begun", {detach.Bytes()}, nullptr, {0x0A07}},
        {"the effect walk said twice", {}, "!effects", {tal::practice::kActorEffectNotice}},
        {"the effect walk said twice", {}, "!effects", {tal::practice::kActorEffectRemoved}},
    };
    for (const Step& step : steps) {
        for (const std::vector<uint8_t>& request : step.requests)
            game->GetConnection().Send(static_cast<int>(request.size()), request.data());
        if (step.word) Say(*game, step.word);
        EXPECT_TRUE(RunUntil(*game, [&] { return SentAll(step.ids); })) << step.what;
        for (uint16_t id : step.ids) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%04X", id);
            const tal::practice::SentIdRow* row = RowOf(id);
            EXPECT_TRUE(row && row->sent) << hex << " is sent but the table does not say so";
        }
    }
    game->Exit();
}

TEST_F(SentRowsSession, TheSecondMapOpensTheCashShopInTheOlderForm) {
    RegisterCashShopWindows();
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    tal::ByteWriter open;
    open.U16(tal::practice::kCashShopTabOpen);
    open.U32(0);
    game->GetConnection().Send(static_cast<int>(open.Size()), open.Bytes().data());
    EXPECT_TRUE(RunUntil(*game, [&] {
        return f.server.HasSent(tal::practice::kCashShopOpenedOld) && UIWindowMgr::GetInstance().GetWindow(318) != nullptr;
    }));
    EXPECT_FALSE(f.server.HasSent(0x0B6E)) << "the meadow's form is not spoken here";
    game->Exit();
}

}  // namespace sent_rows_session_test
