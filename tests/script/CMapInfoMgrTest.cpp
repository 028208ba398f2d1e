/*
 * Checks CMapInfoMgr, which fills map records from a Lua table and answers with the names of maps.
 * The first test sends single table calls through RunRow and compares their replies, the next two
 * run Init on whole files or on none, and the last fills records from C++ and looks them up by
 * instance names. The managers are locals, so no record passes between tests; the fixture supplies
 * the folder and the box capture.
 */
#include "script/CMapInfoMgr.h"
#include "script/TableMgrTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tal::test::TableMgrTest;

constexpr const char* kMapInfoPath = "system/mapInfo_true.lub";
// Message 187, the name of a map the tables do not know.
const std::string kUnknownPlace = "\xBE\xCB \xBC\xF6 \xBE\xF8\xB4\xC2\xB0\xF7";

TEST_F(TableMgrTest, MapInfoRowChecks) {
    struct Case {
        const char* call;
        const char* reply;
        bool stored;
    };
    // AddMapSignName() lacks all its arguments and is refused for the 1st, so its checks run from
    // the front, not from the back as in the item table. The odd ordinals such as 2st and 1nd
    // belong to the replies and are compared letter by letter.
    const Case cases[] = {
        {"AddMapDisplayName('vdm.rsw', 'Capital', true)", "true:good", true},
        {"AddMapDisplayName('vdm.rsw', 'Capital', 1)", "false:argument 3th is must boolean", false},
        {"AddMapDisplayName('vdm.rsw', {}, true)", "false:argument 2nd is must string", false},
        {"AddMapDisplayName(nil, 'Capital', true)", "false:argument 1st is must string", false},
        {"AddMapDisplayName('vdm.rsw', 'Capital')", "false:argument 3th is must boolean", false},
        {"AddMapSignName('vdm.rsw', 'a', 'b')", "true:good", true},
        {"AddMapSignName('vdm.rsw', 'a', false)", "false:argument 3st is must string", false},
        {"AddMapSignName('vdm.rsw', nil, 'b')", "false:argument 2nd is must string", false},
        {"AddMapSignName({}, 'a', 'b')", "false:argument 1st is must string", false},
        {"AddMapSignName()", "false:argument 1st is must string", false},
        {"AddMapBackgroundBmp('vdm.rsw', 'castle')", "true:good", true},
        {"AddMapBackgroundBmp('vdm.rsw', true)", "false:argument 2st is must string", false},
        {"AddMapBackgroundBmp(print, 'castle')", "false:argument 1nd is must string", false},
        {"AddMapBackgroundBmp('vdm.rsw')", "false:argument 2st is must string", false},
    };
    for (const Case& c : cases) {
        // A new manager for each row, since a record stored by an accepted row would make the
        // lookup after a refused one succeed.
        CMapInfoMgr mgr;
        EXPECT_EQ(RunRow(mgr, kMapInfoPath, c.call), c.reply) << c.call;
        EXPECT_EQ(mgr.FindMapInfo("vdm.rsw") != nullptr, c.stored) << c.call;
    }
}

TEST_F(TableMgrTest, MapInfoLoadIgnoresWhatMainAnswers) {
    dir_.Write(kMapInfoPath,
               "AddMapDisplayName('vdm.rsw', 'Capital', true)\n"
               "AddMapSignName('trn.rsw', 'Port', 'Tarnby')\n"
               "function main() return false, 'reason' end");
    CMapInfoMgr mgr;
    // An answer of false from main, which fails the item table's load, does not fail this one and
    // shows no box.
    EXPECT_TRUE(mgr.Init());
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(mgr.m_defaultName, kUnknownPlace);
    EXPECT_EQ(mgr.GetDisplayName("vdm.rsw"), "Capital");
    // The flag comes from the third argument of AddMapDisplayName.
    EXPECT_TRUE(mgr.FindMapInfo("vdm.rsw")->showSign);
    // A record made by the sign names alone has no display name.
    EXPECT_EQ(mgr.GetDisplayName("trn.rsw"), "");
    // A map without a record gets the default name, while a record without a display name gives
    // empty text; the two cases stay apart.
    EXPECT_EQ(mgr.GetDisplayName("hln.rsw"), kUnknownPlace);

    // The text table's names come later and overwrite, with no sign.
    mgr.SetDisplayName("vdm.rsw", "Old name", false);
    EXPECT_EQ(mgr.GetDisplayName("vdm.rsw"), "Old name");
    EXPECT_FALSE(mgr.FindMapInfo("vdm.rsw")->showSign);
    // Renaming one map leaves the sign texts of the other in place.
    EXPECT_EQ(mgr.FindMapInfo("trn.rsw")->signText2, "Tarnby");
}

TEST_F(TableMgrTest, MapInfoFailedLoadKeepsTheDefaultNameAndRows) {
    struct Case {
        const char* name;
        const char* file;  // null: missing
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"main raises", "AddMapDisplayName('vdm.rsw', 'Capital', true) function main() error('x') end"},
        {"no main", "AddMapDisplayName('vdm.rsw', 'Capital', true)"},
    };
    for (const Case& c : cases) {
        // Each case has its own folder, so a script from an earlier case cannot take the place of
        // a missing one.
        tal::test::TempDir dir(true);
        if (c.file) dir.Write(kMapInfoPath, c.file);
        boxes_.boxes.clear();
        CMapInfoMgr mgr;
        EXPECT_FALSE(mgr.Init()) << c.name;
        ASSERT_EQ(boxes_.boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes_.boxes[0].caption, "CMapInfoMgr");
        // The default name must be there even though Init failed, or an unknown map would have no
        // name to show.
        EXPECT_EQ(mgr.GetDisplayName("hln.rsw"), kUnknownPlace);
        // In both scripts the row runs before the failure and stays stored; with no file even
        // vdm.rsw falls back to the default name.
        EXPECT_EQ(mgr.GetDisplayName("vdm.rsw"), c.file ? "Capital" : kUnknownPlace) << c.name;
    }
}

TEST_F(TableMgrTest, MapInfoFoldsInstanceNumbers) {
    CMapInfoMgr mgr;
    mgr.SetDisplayName("4@tower.rsw", "Tower", false);
    mgr.SetDisplayName("12@tower.rsw", "Short", false);
    struct Case {
        const char* map;
        const char* found;  // null: no record
    };
    const Case cases[] = {
        {"1234@tower.rsw", "Tower"}, {"99994@tower.rsw", nullptr}, {"0004@tower.rsw", "Tower"},
        {"12@tower.rsw", "Short"},   {"4@tower.rsw", "Tower"},     {"@", nullptr},
        {"abc@", nullptr},           {"", nullptr},                {"a@b@1234@tower.rsw", nullptr},
    };
    for (const Case& c : cases) {
        const CMapInfoMgr::lcMapInfo* info = mgr.FindMapInfo(c.map);
        if (!c.found) {
            EXPECT_EQ(info, nullptr) << c.map;
            continue;
        }
        // ASSERT ends the test here, because the next line reads through the pointer.
        ASSERT_NE(info, nullptr) << c.map;
        EXPECT_EQ(info->displayName, c.found) << c.map;
    }
}

}  // namespace
