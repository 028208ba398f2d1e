/*
 * Exercises the resource manager's cache: how names become paths, when files are loaded or
 * retried, and what each kind of purge removes. Small text resources stand behind test extensions
 * and count their loads, resets and updates, so a test can tell a cached answer from a fresh load.
 * Time comes from a variable that tests move by hand, which makes idle limits and retry waits
 * exact. The manager is one shared instance, so the fixture registers its types once and unloads
 * everything after each test.
 */
#include "foundation/UserNotice.h"
#include "platform/Clock.h"
#include "resource/CFile.h"
#include "resource/CFileMgr.h"
#include "resource/ExistenceMemo.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// SetUp does not put this back, so the time carries over from test to test. A test that compares
// absolute times must set it first.
std::atomic<uint32_t> g_now{100000};
uint32_t TestClock() { return g_now; }

// Counts attempts, including those that fail, so an unchanged value shows that no file was tried.
int g_loads = 0;
int g_resets = 0;
int g_updates = 0;
// Limits nested loading to one level; without it, a file naming itself would load without end.
int g_depth = 0;

// A resource whose file holds its text; "fail" in the text makes it refuse to
// load, "nest:" followed by a name makes it ask for that name while loading.
class TextRes : public CRes {
public:
    // The copy keeps the animated flag but not the text, which comes from its own Load.
    CRes* Clone() override { return new TextRes(animated_); }
    explicit TextRes(bool animated = false) : animated_(animated) {}
    bool Load(const char* path) override {
        ++g_loads;
        CFile f;
        if (!f.Open(path, 0)) return false;
        text = std::string(reinterpret_cast<const char*>(f.Data()), f.Size());
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. substr(5) then skips the five characters of "nest:".
        if (text.rfind("nest:", 0) == 0 && g_depth == 0) {
            ++g_depth;
            CResMgr::GetInstance().Get(text.substr(5).c_str());
            --g_depth;
        }
        // The whole text must equal "fail"; a longer text that merely contains the word still
        // loads.
        return text != "fail";
    }
    void Reset() override { ++g_resets; }
    void Update() override { ++g_updates; }
    bool IsAnimated() override { return animated_; }
    std::string text;

private:
    bool animated_;
};

// Registered by address with a manager that lives on between tests, so the prototypes need static
// lifetime.
TextRes g_textProto;
TextRes g_animProto(true);

class CResMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        tal::platform::SetClockSource(TestClock);
        // The handler captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        tal::SetChatLineHandler([this](const std::string& text, uint32_t colour) {
            chat.push_back(text);
            colours.push_back(colour);
        });
        // Registrations survive from earlier tests; the check keeps the types from being added a
        // second time.
        if (mgr.FindSlot("txt") < 0) {
            mgr.Register("txt", "text\\", &g_textProto);
            mgr.Register("ani", "", &g_animProto);
        }
        g_loads = g_resets = g_updates = 0;
    }
    void TearDown() override {
        // Without this, the next test could be given a resource read from this test's folder.
        mgr.UnloadAll();
        tal::SetChatLineHandler(nullptr);
        tal::platform::SetClockSource(nullptr);
    }
    // Turns a null answer into "<null>", so a failed load can be compared like any text. The cast
    // is valid only for extensions whose prototype is a TextRes.
    std::string TextOf(const char* name) {
        auto* r = static_cast<TextRes*>(mgr.Get(name));
        return r ? r->text : "<null>";
    }

    tal::test::TempDir dir{true};
    CResMgr& mgr = CResMgr::GetInstance();
    std::vector<std::string> chat;
    std::vector<uint32_t> colours;
};

TEST_F(CResMgrTest, NamesAreLoweredAndFoldersAddedOnce) {
    dir.Write("data/text/foo.txt", "foo");
    // The name is lowered to text\foo.txt, which already begins with the type's folder, so nothing
    // is added. The bare foo.txt below gets the folder and reaches the same entry.
    CRes* a = mgr.Get("Text\\Foo.TXT");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetName(), "text\\foo.txt");
    EXPECT_EQ(mgr.Get("foo.txt"), a);  // folder prefixed
    EXPECT_EQ(mgr.Get("text\\foo.txt"), a);
    EXPECT_EQ(g_loads, 1);
    EXPECT_EQ(a->RefCount(), 0);  // Get adds no reference
}

TEST_F(CResMgrTest, UnknownExtensionsGiveNullSilently) {
    // The file exists, so the null answer comes from the lacking extension and not from a missing
    // file.
    dir.Write("data/text/noext", "x");
    EXPECT_EQ(mgr.Get("text\\noext"), nullptr);
    EXPECT_EQ(mgr.Get("a.unknown"), nullptr);
    EXPECT_EQ(mgr.Get(nullptr), nullptr);
    EXPECT_EQ(mgr.GetByName(""), nullptr);
    EXPECT_TRUE(chat.empty());
    EXPECT_EQ(g_loads, 0);
}

TEST_F(CResMgrTest, FailedLoadIsReportedOncePerPathAndRetriedAfterTheIdleTime) {
    // A loader's own error box: asked every frame, a missing file must not
    // bring one up per frame.
    std::vector<std::string> boxes;
    // The handler holds a reference to a local vector, and TearDown does not remove it, so the
    // test must do so itself before it ends.
    tal::SetErrorMsgHandler([&boxes](const std::string& text, int) {
        boxes.push_back(text);
        return 1;
    });
    struct BoxingRes : TextRes {
        // With the inherited Clone, a copy would be a plain TextRes whose Load shows no box.
        CRes* Clone() override { return new BoxingRes; }
        bool Load(const char* path) override {
            if (TextRes::Load(path)) return true;
            tal::ErrorMsg(std::string("no ") + path);
            return false;
        }
    };
    // Static because the registration outlasts this test.
    static BoxingRes boxingProto;
    if (mgr.FindSlot("box") < 0) mgr.Register("box", "text\\", &boxingProto);

    dir.Write("data/text/bad.txt", "fail");
    EXPECT_EQ(mgr.Get("Bad.txt"), nullptr);
    // One failure gives three chat lines: a heading, the name as it was asked for, and the path it
    // was resolved to.
    EXPECT_EQ(chat, (std::vector<std::string>{"Resource File Loading fail", "Bad.txt", "text\\bad.txt"}));
    EXPECT_EQ(colours, (std::vector<uint32_t>{255, 255, 255}));
    EXPECT_EQ(mgr.Get("bad.txt"), nullptr);
    EXPECT_EQ(chat.size(), 3u);
    EXPECT_EQ(g_loads, 1);  // within the idle time: not tried again
    EXPECT_EQ(mgr.Get("missing.txt"), nullptr);
    EXPECT_EQ(chat.size(), 6u);

    EXPECT_EQ(mgr.Get("gone.box"), nullptr);
    EXPECT_EQ(mgr.Get("gone.box"), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"no text\\gone.box"});

    // Exactly the idle time is enough for another try; no extra millisecond is needed.
    g_now += CResMgr::kIdlePurgeMs;
    EXPECT_EQ(mgr.Get("gone.box"), nullptr);  // tried again, quietly
    EXPECT_EQ(boxes.size(), 1u);
    dir.Write("data/text/gone.box", "here");
    // The file is there now, but the failed retry just above started a new wait.
    EXPECT_EQ(mgr.Get("gone.box"), nullptr);  // the new failure time holds
    g_now += CResMgr::kIdlePurgeMs;
    EXPECT_EQ(TextOf("gone.box"), "here");

    // A purge of the type forgets its failures: files may have been written.
    EXPECT_EQ(TextOf("bad.txt"), "<null>");  // failed afresh
    dir.Write("data/text/bad.txt", "good");
    EXPECT_EQ(TextOf("bad.txt"), "<null>");
    mgr.PurgeExt("txt");
    EXPECT_EQ(TextOf("bad.txt"), "good");
    EXPECT_EQ(chat.size(), 9u);  // bad.txt, missing.txt and gone.box, once each
    tal::SetErrorMsgHandler(nullptr);
}

TEST_F(CResMgrTest, EmblemFailuresAreNeverReported) {
    // Calls the reporter directly, with the extension in upper case in the path, so no load is
    // involved.
    myResouceGetErrorMessageOutput::GetInstance().Report("x.ebm", "..\\_tmpemblem\\x.EBM");
    EXPECT_TRUE(chat.empty());
}

TEST_F(CResMgrTest, AliasTable) {
    // Entries are a key and a value, each closed by '#'. Keys keep their case, so a.txt and A.txt
    // are separate, and for a repeated key the first value stands: a.txt gives b.txt, not
    // second.txt.
    dir.Write("data/ResNameTable.txt",
              "a.txt#b.txt#\r\n"
              "A.txt#c.txt#\n"
              "abcg@h.txt#at.txt#\n"
              "pending#\nkept.txt#\n"
              "a.txt#second.txt#\n"
              "old.gat#new.gat#\n"
              "ali.gat#plain#\n"
              "partial#line\n"
              "tail#");
    dir.Write("data/text/b.txt", "b");
    dir.Write("data/text/at.txt", "at");
    dir.Write("data/text/a.txt", "a");
    mgr.LoadNameTable();
    EXPECT_EQ(TextOf("a.txt"), "b");
    EXPECT_EQ(TextOf("A.TXT"), "b");  // lowered request matches the lower-case key
    EXPECT_EQ(mgr.ResolveAlias("A.txt"), "c.txt");
    EXPECT_EQ(mgr.ResolveAlias("abcdefg@h.txt"), "at.txt");
    EXPECT_EQ(mgr.ResolveAlias("abc@h.txt"), "abc@h.txt");  // '@' below index 4
    EXPECT_EQ(mgr.ResolveAlias("pending"), "kept.txt");     // a key stays pending across lines
    // "line" is dropped at the line end; "partial" stays pending and takes "tail".
    EXPECT_EQ(mgr.ResolveAlias("partial"), "tail");
    EXPECT_EQ(mgr.ResolveAlias("tail"), "tail");
    // Map names are looked up with .gat added, and .gat is taken off the result: old becomes
    // old.gat, then new.gat, then new. The value "plain" has no such ending and comes back whole.
    EXPECT_EQ(mgr.ResolveMapName("old"), "new");
    EXPECT_EQ(mgr.ResolveMapName("other"), "other");
    EXPECT_EQ(mgr.ResolveMapName("ali"), "plain");
    // Exists does not apply aliases.
    EXPECT_FALSE(mgr.Exists("old.txt"));
    dir.Write("data/text/old.txt", "o");
    // Exists lowers the name and adds the type's folder, just as Get does.
    EXPECT_TRUE(mgr.Exists("OLD.txt"));
}

TEST_F(CResMgrTest, RememberedAnswersLastUntilWhereFilesComeFromChanges) {
    EXPECT_FALSE(ExistsRemembered(mgr, "late.txt"));
    // An extension without a slot gives false, not an error.
    EXPECT_FALSE(ExistsRemembered(mgr, "unknown.kind"));
    dir.Write("data/text/late.txt", "l");
    EXPECT_TRUE(mgr.Exists("late.txt")) << "the plain question sees a new file at once";
    EXPECT_FALSE(ExistsRemembered(mgr, "late.txt")) << "the remembered answer is kept";
    mgr.UnloadAll();
    EXPECT_TRUE(ExistsRemembered(mgr, "late.txt"));

    // A change of the archive set or of the disk's order forgets them too,
    // and so does reading the name table again.
    EXPECT_FALSE(ExistsRemembered(mgr, "later.txt"));
    dir.Write("data/text/later.txt", "l");
    CFileMgr& files = CFileMgr::GetInstance();
    const bool first = files.DataFolderFirst();
    // Flipping the order, whichever it was, is a real change, so the remembered "no" for later.txt
    // must go.
    files.SetDataFolderFirst(!first);
    EXPECT_TRUE(ExistsRemembered(mgr, "later.txt"));
    // Restored before last.txt is first asked for. Done later, this change would itself clear the
    // answer and hide whether LoadNameTable does.
    files.SetDataFolderFirst(first);
    EXPECT_FALSE(ExistsRemembered(mgr, "last.txt"));
    dir.Write("data/text/last.txt", "l");
    mgr.LoadNameTable();
    EXPECT_TRUE(ExistsRemembered(mgr, "last.txt"));
}

TEST_F(CResMgrTest, NamesAskedAgainFollowUnloadsAndAliasChanges) {
    dir.Write("data/text/a.txt", "a");
    dir.Write("data/text/b.txt", "b");
    CRes* first = mgr.Get("Text\\A.txt");
    ASSERT_NE(first, nullptr);
    g_now = 100500;
    EXPECT_EQ(mgr.Get("Text\\A.txt"), first);
    EXPECT_EQ(first->LastUse(), 100500u) << "an answer for a name asked before still marks the use";
    EXPECT_EQ(g_loads, 1);

    // Every way a cached resource goes makes the same name load afresh.
    mgr.Unload(first);
    EXPECT_EQ(TextOf("Text\\A.txt"), "a");
    EXPECT_EQ(g_loads, 2);
    mgr.PurgeUnused();
    EXPECT_EQ(TextOf("Text\\A.txt"), "a");
    mgr.PurgeExt("txt");
    EXPECT_EQ(TextOf("Text\\A.txt"), "a");
    // One millisecond over the limit, so the resource counts as idle and PurgeIdle takes it.
    g_now += CResMgr::kIdlePurgeMs + 1;
    mgr.PurgeIdle();
    EXPECT_EQ(TextOf("Text\\A.txt"), "a");
    mgr.UnloadAll();
    EXPECT_EQ(TextOf("Text\\A.txt"), "a");
    // One first load plus one after each of the five removals: Unload, PurgeUnused, PurgeExt,
    // PurgeIdle and UnloadAll.
    EXPECT_EQ(g_loads, 6);

    // A new alias table redirects a name already asked for.
    dir.Write("data/ResNameTable.txt", "text\\a.txt#text\\b.txt#");
    mgr.LoadNameTable();
    EXPECT_EQ(TextOf("Text\\A.txt"), "b");
    // Reading an empty table removes the old entries, so the name leads to its own file again.
    dir.Write("data/ResNameTable.txt", "");
    mgr.LoadNameTable();
    EXPECT_EQ(TextOf("Text\\A.txt"), "a");
}

// An unload forgets the answers for the resource that went, under every
// name it was asked by, and keeps the others'. Holders' answers change only
// when a held resource goes.
TEST_F(CResMgrTest, UnloadForgetsOnlyTheAnswersForWhatWent) {
    dir.Write("data/text/idle.txt", "i");
    dir.Write("data/text/kept.txt", "k");
    CRes* idle = mgr.Get("Text\\Idle.txt");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(mgr.Get("idle.txt"), idle);
    CRes* kept = mgr.Get("kept.txt");
    kept->AddRef();
    EXPECT_EQ(g_loads, 2);

    // Holders can compare this value to learn whether a resource they keep may have gone. It must
    // move when a referenced resource is unloaded, and need not for one without references.
    const ResourceAnswersEpoch before = CurrentResourceAnswersEpoch();
    mgr.Unload(idle);
    EXPECT_EQ(CurrentResourceAnswersEpoch(), before) << "nobody held the idle one";
    EXPECT_EQ(mgr.Get("kept.txt"), kept);
    EXPECT_EQ(g_loads, 2);
    for (const char* name : {"Text\\Idle.txt", "idle.txt"}) {
        CRes* again = mgr.Get(name);
        ASSERT_NE(again, nullptr) << name;
        EXPECT_EQ(static_cast<TextRes*>(again)->text, "i") << name;
        // Compares with the cache itself, so a remembered pointer to the unloaded object would be
        // caught.
        EXPECT_EQ(mgr.FindCached(mgr.FindSlot("txt"), "text\\idle.txt"), again) << name;
    }
    EXPECT_EQ(g_loads, 3) << "both names find the one reloaded resource";

    // Unload ignores the reference taken above, so kept must not be used after this, not even to
    // release it.
    mgr.Unload(kept);
    EXPECT_NE(CurrentResourceAnswersEpoch(), before) << "a held resource went";
    EXPECT_EQ(TextOf("kept.txt"), "k");
    EXPECT_EQ(g_loads, 4);

    // A purge of many forgets the answers for every one of them.
    for (int n = 0; n < 20; ++n) dir.Write("data/text/many" + std::to_string(n) + ".txt", std::to_string(n));
    for (int n = 0; n < 20; ++n) TextOf(("many" + std::to_string(n) + ".txt").c_str());
    mgr.PurgeUnused();
    for (int n = 0; n < 20; ++n) {
        const std::string name = "many" + std::to_string(n) + ".txt";
        CRes* again = mgr.Get(name.c_str());
        ASSERT_NE(again, nullptr) << name;
        EXPECT_EQ(mgr.FindCached(mgr.FindSlot("txt"), "text\\" + name), again) << name;
        EXPECT_EQ(static_cast<TextRes*>(again)->text, std::to_string(n)) << name;
    }
    // The four loads so far, then twenty before the purge and twenty after it, make 44.
    EXPECT_EQ(g_loads, 4 + 40);
}

TEST_F(CResMgrTest, RememberedFailuresEndWithTheirRetryWait) {
    g_now = 200000;
    EXPECT_EQ(mgr.Get("Text\\Miss.txt"), nullptr);
    dir.Write("data/text/miss.txt", "m");
    EXPECT_EQ(mgr.Get("Text\\Miss.txt"), nullptr) << "the retry still waits";
    // Both spellings lead to text\miss.txt, so they share one wait; a different spelling doesn't
    // bring an earlier retry.
    EXPECT_EQ(mgr.Get("miss.txt"), nullptr);
    // Another name of the same file loads it after the wait: the first name
    // finds it at once, though its failure was remembered later.
    g_now += CResMgr::kIdlePurgeMs;
    EXPECT_EQ(TextOf("miss.txt"), "m");
    EXPECT_EQ(TextOf("Text\\Miss.txt"), "m");

    EXPECT_EQ(mgr.Get("Gone.txt"), nullptr);
    dir.Write("data/text/gone.txt", "g");
    mgr.PurgeExt("txt");  // a purge of the type tries its failures afresh
    EXPECT_EQ(TextOf("Gone.txt"), "g");
}

TEST_F(CResMgrTest, MissingAliasTableLeavesNamesAlone) {
    // The manager may still hold entries from a test that ran before, a.txt among them. Loading
    // with no table file has to clear those as well.
    mgr.LoadNameTable();
    EXPECT_EQ(mgr.ResolveAlias("a.txt"), "a.txt");
}

TEST_F(CResMgrTest, PurgeIdleKeepsRecentAndReferencedResources) {
    dir.Write("data/text/recent.txt", "r");
    dir.Write("data/text/old.txt", "o");
    dir.Write("data/text/held.txt", "h");
    // Set outright because earlier tests may have moved the clock, and the idle times below are
    // worked out from this value.
    g_now = 100000;
    CRes* held = mgr.Get("held.txt");
    held->AddRef();
    mgr.Get("old.txt");
    g_now = 100002;
    CRes* recent = mgr.Get("recent.txt");
    // The time is now 115001, so held.txt and old.txt have been idle for 15,001 ms. Only the
    // reference saves held.txt.
    g_now = 100000 + 15001;
    size_t before = mgr.CachedCount();
    mgr.PurgeIdle();
    EXPECT_EQ(mgr.CachedCount(), before - 1);  // only old.txt went
    EXPECT_EQ(mgr.FindCached(mgr.FindSlot("txt"), "text\\old.txt"), nullptr);
    EXPECT_EQ(mgr.FindCached(mgr.FindSlot("txt"), "text\\recent.txt"), recent);  // 14,999 ms idle
    EXPECT_EQ(g_resets, 1);
    held->Release();
    mgr.Unload(held);  // unloads whatever the count
    mgr.Unload(recent);
    // One reset for each resource that went: old.txt in the purge, then held.txt and recent.txt.
    // Release alone removed nothing.
    EXPECT_EQ(g_resets, 3);
}

TEST_F(CResMgrTest, UnloadEvenWhenReferenced) {
    dir.Write("data/text/x.txt", "x");
    CRes* r = mgr.Get("x.txt");
    r->AddRef();
    // Both purges pass over a resource with references; only the explicit Unload takes it
    // regardless.
    mgr.PurgeUnused();
    EXPECT_EQ(mgr.Get("x.txt"), r);
    mgr.PurgeExt("txt");
    EXPECT_EQ(mgr.Get("x.txt"), r);
    mgr.Unload(r);
    EXPECT_EQ(mgr.FindCached(mgr.FindSlot("txt"), "text\\x.txt"), nullptr);
}

TEST_F(CResMgrTest, PurgesByExtensionAndUnused) {
    dir.Write("data/text/x.txt", "x");
    dir.Write("data/y.ani", "y");
    mgr.Get("x.txt");
    // The ani type has an empty folder, so its file lies directly in data/ and its cache key is
    // just y.ani.
    mgr.Get("y.ani");
    mgr.PurgeExt("TXT");  // not lowered: no such slot
    EXPECT_NE(mgr.FindCached(mgr.FindSlot("txt"), "text\\x.txt"), nullptr);
    mgr.PurgeExt("txt");
    EXPECT_EQ(mgr.FindCached(mgr.FindSlot("txt"), "text\\x.txt"), nullptr);
    EXPECT_NE(mgr.FindCached(mgr.FindSlot("ani"), "y.ani"), nullptr);
    mgr.PurgeUnused();
    EXPECT_EQ(mgr.CachedCount(), 0u);
}

TEST_F(CResMgrTest, AnimatedResourcesStepUntilUnloaded) {
    dir.Write("data/y.ani", "y");
    CRes* y = mgr.Get("y.ani");
    mgr.UpdateAnimated();
    mgr.UpdateAnimated();
    EXPECT_EQ(g_updates, 2);
    mgr.Unload(y);
    // Unloading must also take the resource off the list of those being stepped, or this call
    // would reach a deleted object.
    mgr.UpdateAnimated();
    EXPECT_EQ(g_updates, 2);
}

TEST_F(CResMgrTest, NestedLoadOfTheSameNameKeepsOneObject) {
    // Loading self.txt asks for self.txt again; the nested call caches it first.
    dir.Write("data/text/self.txt", "nest:text\\self.txt");
    // The outer load reads the file and asks for the same path, which is not cached yet, so a
    // second object loads and is cached. When the outer load returns, the manager finds that
    // entry, resets and drops its own copy, and answers with the nested one.
    CRes* outer = mgr.Get("self.txt");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(g_loads, 2);
    EXPECT_EQ(g_resets, 1);  // the outer copy was discarded
    EXPECT_EQ(mgr.FindCached(mgr.FindSlot("txt"), "text\\self.txt"), outer);
    EXPECT_EQ(mgr.CachedCount(), 1u);
}

TEST_F(CResMgrTest, DumpNamesWritesEveryCachedName) {
    dir.Write("data/text/x.txt", "x");
    mgr.Get("x.txt");
    // Writes the cache keys, folder included, one to a line. The exact match below relies on the
    // cache having been empty when the test began.
    mgr.DumpNames("names.txt");
    EXPECT_EQ(dir.Read("names.txt"), "text\\x.txt\n");
}

TEST_F(CResMgrTest, OverlongPathsAreRefused) {
    // The name has 264 characters, and 269 once the folder is added.
    EXPECT_EQ(mgr.Get((std::string(260, 'a') + ".txt").c_str()), nullptr);
}

TEST(ResourceTypes, SlotsInTheirFixedOrder) {
    CResMgr& mgr = CResMgr::GetInstance();
    const char* order[] = {"act", "rma", "gat", "tga", "jpg", "png", "bmp", "gif", "ebm", "str",
                           "gnd", "imf", "rsx", "gr2", "rsm", "rsm2", "pal", "spr", "wav", "rsw"};
    // The position in the list is the slot number. rsm and rsm2 have their own slots, so
    // extensions must match in full and not by their beginning.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(mgr.FindSlot(order[i]), i) << order[i];
    EXPECT_EQ(CResMgr::MakePath("x.spr", "sprite\\"), "sprite\\x.spr");
    EXPECT_EQ(CResMgr::MakePath("sprite\\x.spr", "sprite\\"), "sprite\\x.spr");
    // MakePath compares the folder with case and lowers nothing itself, so "Sprite\" is not
    // recognised and the folder is added again. Callers need to lower the name first.
    EXPECT_EQ(CResMgr::MakePath("Sprite\\x.spr", "sprite\\"), "sprite\\Sprite\\x.spr");
    EXPECT_EQ(CResMgr::MakePath("x.gat", ""), "x.gat");
}

}  // namespace
