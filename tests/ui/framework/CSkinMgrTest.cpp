// Skins: the list from the skin folder, switching with the picture reload,
// zip skins unpacked in process and removed again, and archives that try to
// write outside their folder.
#include "3dlib/CDCBitmap.h"
#include "UITestSupport.h"
#include "platform/Fs.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/UiPath.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIShellHost.h"
#include "ui/framework/UIBitmapCache.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using tal::test::ZipEntrySpec;

// A small picture in the given colour, as file bytes, so that a test can tell by colour which file
// was loaded.
std::string Bmp(uint32_t rgb) {
    const auto bytes = tal::test::TileBmp(14, 14, rgb);
    return std::string(bytes.begin(), bytes.end());
}

class CSkinMgrTest : public UITest {
protected:
    // The caches are emptied before the new path source is set, so that pictures loaded by an
    // earlier test cannot stand in for the ones written here.
    void SetUp() override {
        UITest::SetUp();
        tal::test::WriteChromeFixtures(dir);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        UiPathSources sources;
        // Picture paths follow this test's own manager, not the shared instance. The function
        // captures this, so TearDown has to clear it before the members are destroyed.
        sources.skinFolder = [this] { return skins.GetPictureFolder(); };
        SetUiPathSources(sources);
    }
    void TearDown() override {
        SetUiPathSources({});
        skins.RemoveUnpacked();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UITest::TearDown();
    }
    // The base colour the top-left box corner is drawn in now.
    uint32_t CornerColour() {
        CBitmapRes* p = tal::ui::GetUiBitmap(std::string(tal::test::kUiGameFolder) + "sysbox_lu.bmp");
        return p ? p->GetPixel(5, 5) & 0xFFFFFF : 0;
    }
    // The order of the list is not relied on. An unlisted name gives -1, which SelectSkin takes as
    // the basic skin.
    int IndexOf(const std::string& name) {
        for (size_t i = 0; i < skins.GetSkinCount(); ++i)
            if (skins.GetSkinNameAt(static_cast<int>(i)) == name) return static_cast<int>(i);
        return -1;
    }
    void WriteZip(const std::string& file, const std::vector<ZipEntrySpec>& entries) {
        fs::create_directories(dir.Path() + "/skin");
        // A failed assertion returns only from this helper; the test that called it goes on.
        ASSERT_TRUE(tal::test::WriteZip(dir.Path() + "/skin/" + file, entries));
    }

    // Declared before skins and therefore destroyed after it, so the folder object outlives the
    // manager.
    tal::test::TempDir dir{true};
    CSkinMgr skins;
};

// A skin is a folder or a zip file, with its ending in upper or lower case; the .bak file and the
// loose text file are left out. The name is set before the list is loaded, because loading looks
// for it among the skins found.
TEST_F(CSkinMgrTest, ListsFolderAndZipSkins) {
    dir.Write("skin/frostwick/sysbox_lu.bmp", Bmp(0x123456));
    WriteZip("Mirel.ZIP", {{"sysbox_lu.bmp", Bmp(0x654321)}});
    dir.Write("skin/old.zip.bak", std::string("x"));
    dir.Write("skin/notes.txt", std::string("x"));
    skins.SetChosenName("Mirel");
    skins.LoadSkinList();
    ASSERT_EQ(skins.GetSkinCount(), 2u);
    EXPECT_EQ(skins.GetSkinName(), "Mirel") << "the saved name is chosen again";
    // A zip skin's path leads to its unpack folder under _tmpskin_, a folder skin's path to the
    // folder itself.
    EXPECT_EQ(skins.GetSkinPath(), "..\\..\\_tmpskin_\\Mirel\\");
    EXPECT_EQ(skins.GetSkinPathAt(IndexOf("frostwick")), "..\\..\\skin\\frostwick\\");
    EXPECT_EQ(skins.GetSkinNameAt(-1), "<Basic Skin>");
}

TEST_F(CSkinMgrTest, WithoutASkinFolderTheBasicSkinStays) {
    skins.SetChosenName("frostwick");
    skins.LoadSkinList();
    EXPECT_EQ(skins.GetCurrentIndex(), -1);
    EXPECT_EQ(skins.GetSkinName(), "<Basic Skin>");
    EXPECT_EQ(skins.GetPictureFolder(), "");
}

// One character over the limit is enough: the name is not accepted as the chosen one, and the
// folder is left off the list.
TEST_F(CSkinMgrTest, OverlongNamesAreNotOffered) {
    const std::string longName(CSkinMgr::kMaxNameLength + 1, 'a');
    dir.Write("skin/" + longName + "/sysbox_lu.bmp", Bmp(0x123456));
    skins.SetChosenName(longName);
    EXPECT_EQ(skins.GetChosenName(), "<Basic Skin>");
    skins.LoadSkinList();
    EXPECT_EQ(skins.GetSkinCount(), 0u);
}

TEST_F(CSkinMgrTest, SwitchingSkinsReloadsThePictures) {
    const uint32_t builtIn = tal::test::TileColour("sysbox_lu.bmp");
    dir.Write("skin/frostwick/sysbox_lu.bmp", Bmp(0x123456));
    skins.LoadSkinList();
    // Loading the list alone changes no picture here, because no skin has been chosen yet.
    EXPECT_EQ(CornerColour(), builtIn);
    skins.SelectSkin(IndexOf("frostwick"));
    EXPECT_EQ(CornerColour(), 0x123456u);
    EXPECT_EQ(skins.GetChosenName(), "frostwick");
    // The pointer is kept because a reload of the same file would give the same colour and go
    // unnoticed.
    CBitmapRes* before = tal::ui::GetUiBitmap(std::string(tal::test::kUiGameFolder) + "sysbox_lu.bmp");
    skins.SelectSkin(IndexOf("frostwick"));
    EXPECT_EQ(tal::ui::GetUiBitmap(std::string(tal::test::kUiGameFolder) + "sysbox_lu.bmp"), before)
        << "the same skin again keeps the cache";
    skins.SelectSkin(-1);
    EXPECT_EQ(CornerColour(), builtIn);
}

TEST_F(CSkinMgrTest, ZipSkinUnpacksOnFirstUseAndIsRemovedAgain) {
    WriteZip("Mirel.zip", {{"sysbox_lu.bmp", Bmp(0x654321)}, {"deco/", ""}, {"deco/a.bmp", Bmp(0x010203)}});
    skins.LoadSkinList();
    skins.SelectSkin(IndexOf("Mirel"));
    EXPECT_EQ(CornerColour(), 0x654321u);
    EXPECT_TRUE(fs::exists(dir.Path() + "/_tmpskin_/Mirel/deco/a.bmp"));
    // Something the player put there is not ours to delete.
    dir.Write("_tmpskin_/Mirel/mine.txt", std::string("keep"));
    // Takes away what the archive brought, including the deco folder, but leaves the added file
    // and with it the Mirel folder.
    skins.RemoveUnpacked();
    EXPECT_FALSE(fs::exists(dir.Path() + "/_tmpskin_/Mirel/sysbox_lu.bmp"));
    EXPECT_FALSE(fs::exists(dir.Path() + "/_tmpskin_/Mirel/deco"));
    EXPECT_TRUE(fs::exists(dir.Path() + "/_tmpskin_/Mirel/mine.txt"));
}

TEST_F(CSkinMgrTest, HostileArchivesUnpackNothing) {
    // This good picture comes first in the archives, so that unpacking up to the bad entry would
    // leave _tmpskin_ behind or change the corner colour.
    const std::string ok = Bmp(0x654321);
    struct Case {
        const char* what;
        std::vector<ZipEntrySpec> entries;
    };
    const Case cases[] = {
        {"parent folder", {{"sysbox_lu.bmp", ok}, {"../escaped.bmp", ok}}},
        {"parent inside", {{"sysbox_lu.bmp", ok}, {"deco/../../escaped.bmp", ok}}},
        {"backslash parent", {{"sysbox_lu.bmp", ok}, {"..\\escaped.bmp", ok}}},
        {"absolute", {{"sysbox_lu.bmp", ok}, {"/tmp/escaped.bmp", ok}}},
        {"drive", {{"sysbox_lu.bmp", ok}, {"C:escaped.bmp", ok}}},
        {"link", {{"sysbox_lu.bmp", ok}, {"deco", "../../..", true}}},
        {"oversized", {{"sysbox_lu.bmp", ok}, {"big.bmp", std::string(5000, 'x')}}},
        {"not a zip", {}},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir.Path() + "/skin");
        // An empty entry list stands for a file that only begins like a zip archive.
        if (c.entries.empty()) {
            dir.Write("skin/Mirel.zip", std::string("PK\x03\x04 broken"));
        } else {
            WriteZip("Mirel.zip", c.entries);
        }
        // The 5000 bytes of big.bmp exceed this limit on their own.
        skins.SetUnpackLimit(4096);
        skins.LoadSkinList();
        skins.SelectSkin(IndexOf("Mirel"));
        // Selecting the skin comes first; the direct call is there for its return value.
        EXPECT_FALSE(skins.ExtractZipSkin()) << c.what;
        EXPECT_EQ(skins.GetPictureFolder(), "") << c.what;
        EXPECT_FALSE(fs::exists(dir.Path() + "/_tmpskin_")) << c.what;
        EXPECT_FALSE(fs::exists(dir.Path() + "/escaped.bmp")) << c.what;
        EXPECT_FALSE(fs::exists("/tmp/escaped.bmp")) << c.what;
        EXPECT_EQ(CornerColour(), tal::test::TileColour("sysbox_lu.bmp")) << c.what << ": the built-in pictures";
        // Selecting the same skin again keeps the cached pictures, so the next case has to start
        // from the basic skin.
        skins.SelectSkin(-1);
    }
}

}  // namespace

namespace {

// The shell's start-up steps reach the one skin manager through the window
// manager's side of the shell seam.
TEST_F(CSkinMgrTest, StartUpThroughTheShellSeam) {
    dir.Write("skin/frostwick/sysbox_lu.bmp", Bmp(0x123456));
    // The host works on the shared CSkinMgr instance, not on the fixture's skins, so the result is
    // read from there.
    UIShellHost host;
    host.SetChosenSkin("frostwick");
    host.LoadSkinList();
    EXPECT_EQ(CSkinMgr::GetInstance().GetSkinName(), "frostwick");
    EXPECT_EQ(host.SkinPictureFolder(), "..\\..\\skin\\frostwick\\");
    // Back to the basic skin for whoever asks next.
    fs::remove_all(dir.Path() + "/skin");
    // The shared instance outlives this test, and the fixture's TearDown cleans up only its own
    // manager, so the choice is undone by hand.
    host.SetChosenSkin(CSkinMgr::kDefaultName);
    host.LoadSkinList();
    EXPECT_EQ(host.SkinPictureFolder(), "");
}

}  // namespace
