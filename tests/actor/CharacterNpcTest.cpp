// NPCs drawn from character parts: the part names of the mercenary kinds,
// and the composer an NPC of a character job fills from its appear messages.
#include "CharacterFixture.h"
#include "actor/ActorRecords.h"
#include "actor/CCharacterNpc.h"
#include "actor/CCharacterRender.h"

#include <gtest/gtest.h>

namespace {

using tal::test::CharacterTest;
using tal::test::Cp949;

// Looks up sprite part names by NPC kind and layer, then sends appear records to a spawned NPC and
// reads back the look values its composer took from them. The expected names are written in UTF-8
// and converted before the comparison, because LayeredNpcPart answers in code page 949. An empty
// name stands for a layer the kind lacks, as with 6020 on layer 3.
TEST(LayeredNpcPartTest, PartsByKindAndLayer) {
    const struct {
        int kind, layer;
        const char* name;  // UTF-8; empty for none
    } cases[] = {
        {6030, 1, "인간족\\머리통\\남\\5_남"},
        {6030, 2, "인간족\\용병\\창용병_창"},
        {6030, 3, "인간족\\용병\\창용병_창_검광"},
        {6030, 4, "악세사리\\남\\남_양모자"},
        {6030, 5, ""},
        {6020, 1, "인간족\\머리통\\여\\18_여"},
        {6020, 2, "인간족\\용병\\활용병_활"},
        {6020, 3, ""},
        {6029, 4, "악세사리\\남\\남_고블린가면4호"},
        {6040, 2, "인간족\\용병\\검용병_검"},
        {6026, 5, "악세사리\\여\\여_꽃잎"},
        {6036, 7, "악세사리\\남\\남_타키우스눈가리개"},
        {6046, 5, ""},
        {6046, 6, "악세사리\\남\\남_요정의귀"},
        {6046, 7, "악세사리\\남\\남_사이클롭스아이"},
        {6016, 1, ""},
        {6047, 4, ""},
        {6030, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CNpc::LayeredNpcPart(c.kind, c.layer), Cp949(c.name)) << c.kind << " " << c.layer;
}

class CharacterNpcTest : public CharacterTest {
protected:
    StandRecord Stand(int hair, int top, int robe) {
        StandRecord r;
        r.words[0] = 900;
        r.words[1] = 0;
        r.words[2] = 1;
        r.words[3] = r.words[4] = 5;
        r.words[9] = hair;
        r.words[19] = top;
        r.words[22] = 3;  // body palette
        r.words[28] = robe;
        r.words[30] = 2;  // costume
        return r;
    }
    // A message carries its record as an address in an integer argument, so the record must
    // outlive the SendMsg call.
    int64_t Address(const void* record) { return reinterpret_cast<intptr_t>(record); }
};

TEST_F(CharacterNpcTest, TheFirstAppearanceMakesAndFillsTheComposerOnce) {
    auto* npc = Spawn<CCharacterNpc>(900);
    StandRecord first = Stand(1, kCapView, 0);
    npc->SendMsg(nullptr, 3, Address(&first));
    EXPECT_EQ(npc->Composer(), nullptr) << "message 3 fills only an existing composer";
    npc->SendMsg(nullptr, 4, Address(&first));
    ASSERT_NE(npc->Composer(), nullptr);
    // This reference serves the whole test, so it relies on later messages filling the same
    // composer in place and not replacing it.
    const CCharacterRender& c = *npc->Composer();
    EXPECT_EQ(c.head, 1);
    EXPECT_EQ(c.top, kCapView);
    EXPECT_EQ(c.bodyPalette, 3);
    EXPECT_EQ(c.costume, 2);
    EXPECT_EQ(c.sex, 1);
    EXPECT_EQ(c.viewWidth, 0);

    // Hair 2 and no cap differ from the first record, so a refill by message 4 would show.
    StandRecord second = Stand(2, 0, 0);
    npc->SendMsg(nullptr, 4, Address(&second));
    EXPECT_EQ(c.head, 1) << "message 4 does not refill";
    npc->SendMsg(nullptr, 3, Address(&second));
    EXPECT_EQ(c.head, 2);
    EXPECT_EQ(c.top, 0);

    // A walk record carries its looks later.
    WalkRecord walk;
    // These are not the stand record's words moved by one fixed step: hair goes from 9 to 11, but
    // the body palette from 22 to 23.
    walk.words[0] = 900;
    walk.words[2] = 1;
    walk.words[11] = 1;
    walk.words[21] = kCapView;
    walk.words[23] = 4;
    npc->SendMsg(nullptr, 5, Address(&walk));
    EXPECT_EQ(c.head, 1);
    EXPECT_EQ(c.middle, kCapView);
    EXPECT_EQ(c.bodyPalette, 4);
}

// Message 122 makes the composer with no message 4 before it, and fills in the hair of word 11 at
// once.
TEST_F(CharacterNpcTest, AWalkingEntryMakesTheComposer) {
    auto* npc = Spawn<CCharacterNpc>(901);
    WalkRecord walk;
    walk.words[0] = 901;
    walk.words[11] = 2;
    npc->SendMsg(nullptr, 122, Address(&walk));
    ASSERT_NE(npc->Composer(), nullptr);
    EXPECT_EQ(npc->Composer()->head, 2);
}

}  // namespace
