/*
 * Drives the list of replay files in the Replay folder through real files in a temporary
 * directory. Scan fills the entries, Select picks one, and OpenReplay hands a path to the
 * CReplayMgr bound by SetReplay: mode 31 makes a new recording, mode 32 plays the selected entry.
 * When recording, useName decides between the name from SetName and the next free numbered name.
 * OpenReplay answers 1 on success, 0 on failure and -2 for a refused duplicate.
 */
#include "network/CReplayFileList.h"

#include "support/ReplayRecording.h"
#include "network/CReplayMgr.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using tal::test::TempDir;

std::vector<std::string> Names(const CReplayFileList& list) {
    std::vector<std::string> out;
    for (const auto& e : list.GetEntries()) out.push_back(e.fileName);
    return out;
}

TEST(CReplayFileList, ScanListsLowerCaseTrfFilesWithTheirNumbers) {
    TempDir dir(true);
    for (const char* name : {"TalvenorReplay_0001.trf", "TalvenorReplay_0042.trf", "my game.trf", "OLD.TRF",
                             "notes.txt", "TalvenorReplay_00x2.trf", "TalvenorReplay_0001.trf.bak"})
        dir.Write(std::string("Replay/") + name, "x");
    // folder.trf has the right ending but is a directory, so Scan must leave it out.
    dir.Write("Replay/folder.trf/inner", "x");
    CReplayFileList list;
    ASSERT_TRUE(list.Scan());
    // Listed by name, letter case aside, whatever order the folder gives.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"my game.trf", "TalvenorReplay_0001.trf", "TalvenorReplay_0042.trf",
                                                     "TalvenorReplay_00x2.trf"}));
    for (const auto& e : list.GetEntries()) {
        // The x in 00x2 spoils the number, so that file is still listed but with number 0, like my
        // game.trf.
        int32_t expected = e.fileName == "TalvenorReplay_0001.trf" ? 1 : e.fileName == "TalvenorReplay_0042.trf" ? 42 : 0;
        EXPECT_EQ(e.number, expected) << e.fileName;
    }
    EXPECT_EQ(list.GetSelected(), -1);
    EXPECT_EQ(list.GetEntryName(4), nullptr);
    EXPECT_EQ(list.GetEntryName(-1), nullptr);
}

TEST(CReplayFileList, SelectClampsToTheEntries) {
    TempDir dir(true);
    CReplayFileList list;
    list.Scan();  // no Replay folder at all
    EXPECT_TRUE(list.GetEntries().empty());
    // An index past the end is accepted and lowered to the last entry; with no entries that gives
    // -1, which means no selection.
    EXPECT_TRUE(list.Select(0));
    EXPECT_EQ(list.GetSelected(), -1);
    CReplayMgr mgr;
    list.SetReplay(&mgr);
    EXPECT_EQ(list.OpenReplay(CReplayMgr::kModeRead), 0);

    dir.Write("Replay/a.trf", "x");
    dir.Write("Replay/b.trf", "x");
    list.Scan();
    EXPECT_FALSE(list.Select(-1));
    // With two entries 7 is lowered to 1, whereas -1 is refused outright.
    EXPECT_TRUE(list.Select(7));
    EXPECT_EQ(list.GetSelected(), 1);
    EXPECT_TRUE(list.Select(0));
    EXPECT_EQ(list.GetSelected(), 0);
}

// A numbered name is the first free number of the walk, and never one that
// a file on the disk already has.
TEST(CReplayFileList, NumberedNamesNeverLandOnAnExistingFile) {
    struct Case {
        std::vector<std::string> existing;
        std::string made;
    };
    const Case cases[] = {
        {{}, "Replay\\TalvenorReplay_0001.trf"},
        {{"TalvenorReplay_0002.trf", "TalvenorReplay_0001.trf"}, "Replay\\TalvenorReplay_0003.trf"},
        {{"TalvenorReplay_0002.trf"}, "Replay\\TalvenorReplay_0001.trf"},
        {{"my game.trf", "TalvenorReplay_0001.trf"}, "Replay\\TalvenorReplay_0002.trf"},
        {{"TalvenorReplay_0001.trf", "TalvenorReplay_0003.trf"}, "Replay\\TalvenorReplay_0002.trf"},
        // Listed after 0002, this 23-character name moves the walk onto 2.
        {{"TalvenorReplay_0002.trf", "Zzzzzzzzzzzzzzz0001.trf"}, "Replay\\TalvenorReplay_0003.trf"},
        // Not listed (upper-case extension), yet the same file for the normaliser.
        {{"TalvenorReplay_0001.TRF"}, "Replay\\TalvenorReplay_0002.trf"},
        {{"talvenorreplay_0001.trf", "TALVENORREPLAY_0002.TRF"}, "Replay\\TalvenorReplay_0003.trf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        TempDir dir(true);
        // An empty file makes the folder exist even when the case lists no files.
        dir.Write("Replay/.keep", "");
        // Each file holds its own name, so the check at the end of the loop would notice one that
        // was emptied or replaced by the new recording.
        for (const std::string& name : c.existing) dir.Write("Replay/" + name, "old " + name);
        CReplayFileList list;
        CReplayMgr mgr;
        // Nothing may be made by this call: in the first case a leftover 0001 would push the later
        // name to 0002.
        EXPECT_EQ(list.OpenReplay(31), 0) << "no recorder bound";
        EXPECT_FALSE(list.SetReplay(nullptr));
        ASSERT_TRUE(list.SetReplay(&mgr));
        list.useName = false;
        EXPECT_EQ(list.OpenReplay(31), 1);
        EXPECT_EQ(list.GetRequestedName(), c.made);
        EXPECT_TRUE(tal::platform::PathExists(c.made));
        mgr.CloseFile();
        for (const std::string& name : c.existing) EXPECT_EQ(dir.Read("Replay/" + name), "old " + name);
    }
}

TEST(CReplayFileList, TheFirstRecordingMakesTheFolder) {
    TempDir dir(true);
    CReplayFileList list;
    CReplayMgr mgr;
    list.SetReplay(&mgr);
    list.useName = false;
    ASSERT_EQ(list.OpenReplay(31), 1);
    EXPECT_TRUE(tal::platform::PathExists("Replay\\TalvenorReplay_0001.trf"));
    mgr.CloseFile();
    // A file where the folder should be: no recording, nothing replaced.
    TempDir blocked(true);
    // The test relies on the newer TempDir being the working directory, so that the same relative
    // path now meets this plain file.
    blocked.Write("Replay", "a file");
    EXPECT_EQ(list.OpenReplay(31), 0);
    EXPECT_EQ(blocked.Read("Replay"), "a file");
}

TEST(CReplayFileList, NoNumberedNameIsMadeOnceAllAreTaken) {
    TempDir dir(true);
    dir.Write("Replay/.keep", "");
    // Four digits allow 0001 to 9999. With each of them on the disk the walk has no free number
    // left, so OpenReplay must answer 0 and leave the last file as it is.
    for (int i = 1; i <= 9999; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "TalvenorReplay_%04d.trf", i);
        std::ofstream(dir.Path() + "/Replay/" + name).put('x');
    }
    CReplayFileList list;
    CReplayMgr mgr;
    list.SetReplay(&mgr);
    list.useName = false;
    EXPECT_EQ(list.OpenReplay(31), 0);
    EXPECT_EQ(dir.Read("Replay/TalvenorReplay_9999.trf"), "x");
}

TEST(CReplayFileList, RequestedNamesAndDuplicates) {
    TempDir dir(true);
    dir.Write("Replay/match.trf", "old contents");
    CReplayFileList list;
    CReplayMgr mgr;
    list.SetReplay(&mgr);
    // While duplicates are refused, neither the exact name nor the same name
    // in another letter case (the same file for the path normaliser) is used.
    for (const char* name : {"match", "MATCH"}) {
        ASSERT_NE(list.SetName(name), nullptr);
        // -2 tells a refused duplicate from the plain failure 0. The name is dropped as well, so
        // the caller has to set one again before the next try.
        EXPECT_EQ(list.OpenReplay(31), -2) << name;
        EXPECT_EQ(list.GetRequestedName(), "") << name;
        EXPECT_EQ(dir.Read("Replay/match.trf"), "old contents") << name;
    }
    list.SetName("fresh");
    EXPECT_EQ(list.OpenReplay(31), 1);
    EXPECT_EQ(list.GetRequestedName(), "Replay\\fresh.trf");
    mgr.ResetHeader();

    // With duplicates allowed the player chose to reuse the name.
    list.refuseDuplicate = false;
    list.SetName("match");
    EXPECT_EQ(list.OpenReplay(31), 1);
    EXPECT_EQ(list.GetRequestedName(), "Replay\\match.trf");
    EXPECT_EQ(dir.Read("Replay/match.trf"), "") << "created anew";
    mgr.ResetHeader();

    list.useName = false;
    EXPECT_EQ(list.SetName("ignored"), nullptr);
    list.useName = true;
    EXPECT_EQ(list.SetName(nullptr), nullptr);
    // 260 characters are refused at once. 250 characters pass SetName, but the folder part adds 7
    // and the extension 4, which makes 261, so that refusal comes later, from OpenReplay.
    EXPECT_EQ(list.SetName(std::string(260, 'n').c_str()), nullptr) << "does not fit the name field";
    ASSERT_NE(list.SetName(std::string(250, 'n').c_str()), nullptr);
    EXPECT_EQ(list.OpenReplay(31), 0) << "the made path would not fit";
}

TEST(CReplayFileList, OpensTheSelectedFileForPlayback) {
    TempDir dir(true);
    tal::test::ManualMillisecondClock clock(100);
    CReplayMgr mgr;
    CReplayFileList list;
    list.SetReplay(&mgr);
    list.useName = false;
    dir.Write("Replay/.keep", "");
    ASSERT_TRUE(tal::test::StartRecording(mgr, "Replay\\TalvenorReplay_0001.trf", nullptr));
    tal::test::StopRecording(mgr);
    dir.Write("Replay/broken.trf", "not a replay");
    list.Scan();
    for (size_t i = 0; i < list.GetEntries().size(); ++i) {
        list.Select(static_cast<int32_t>(i));
        bool good = list.GetEntries()[i].fileName == "TalvenorReplay_0001.trf";
        EXPECT_EQ(list.OpenReplay(32), good ? 1 : 0) << list.GetEntries()[i].fileName;
        // The path follows the selected entry even when opening fails, and useName being off does
        // not matter for playback.
        EXPECT_EQ(list.GetRequestedName(), "Replay\\" + list.GetEntries()[i].fileName);
    }
}

TEST(CReplayFileList, KeptRecordCountAbove100ReadsAsZero) {
    CReplayFileList list;
    // 0, 7 and 100 come back unchanged, while 101 and -1, just outside that range, read as 0.
    for (auto [set, read] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {100, 100}, {101, 0}, {-1, 0}, {7, 7}}) {
        list.SetKeptRecordCount(set);
        EXPECT_EQ(list.GetKeptRecordCount(), read) << set;
    }
}

}  // namespace

// A recording's name is typed by the player and may come from anywhere
// (pasted, or suggested by someone sharing replays): it names one file of
// the folder or nothing at all.
TEST(CReplayFileList, TakesOnlyPlainFileNames) {
    // Device names are matched without regard to case and up to the first dot, so prn.x.y is
    // refused, and a trailing space does not help "aux " either. A longer word that merely begins
    // like one passes, such as concert or com10. One dot inside a name is fine, two in a row are
    // not, and separators, colons and the tab are refused.
    const struct {
        const char* name;
        bool taken;
    } cases[] = {
        {"hunt at dawn", true},  {"Mossgate-03", true},  {"v1.2 raid", true}, {"com10", true},
        {"concert", true},       {"", false},            {"..", false},       {"a..b", false},
        {"..\\save", false},     {"x/../../y", false},   {"sub\\name", false}, {"sub/name", false},
        {"c:name", false},       {"name:stream", false}, {"CON", false},      {"con.trf", false},
        {"Nul", false},          {"aux ", false},        {"prn.x.y", false},  {"COM1", false},
        {"lpt9.log", false},     {"tab\there", false},
    };
    TempDir dir(true);
    CReplayMgr mgr;
    CReplayFileList list;
    list.SetReplay(&mgr);
    list.useName = true;
    for (const auto& c : cases) {
        EXPECT_EQ(CReplayFileList::IsPlainFileName(c.name), c.taken) << c.name;
        // A good name is set first, so the empty name after a refusal shows that the old one was
        // cleared.
        ASSERT_NE(list.SetName("kept"), nullptr);
        EXPECT_EQ(list.SetName(c.name) != nullptr, c.taken) << c.name;
        // A refused name leaves none behind to record under.
        EXPECT_EQ(list.GetRequestedName(), c.taken ? std::string(c.name) : std::string()) << c.name;
    }
    ASSERT_EQ(list.SetName("../escape"), nullptr);
    EXPECT_EQ(list.OpenReplay(31), 0) << "nothing is made without a name";
    // Joined to the folder, ../escape would name a file beside Replay rather than in it; this
    // looks in that place.
    EXPECT_FALSE(tal::platform::PathExists("escape.trf"));
}
