// The chat log files: the first free name per caption, never an existing
// file, names made safe from typed captions, and the green notice per file.
#include "../../framework/UITestSupport.h"
#include "app/CMode.h"
#include "platform/Fs.h"
#include "support/TempDir.h"
#include "ui/framework/ChatWindowAccess.h"
#include "ui/windows/chat/ChatLogFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace log_test {

using tal::chat::ChatLogSource;

// Stands in for the chat window: keeps the lines it is handed.
class LineLogWnd : public UIFrameWnd {
public:
    struct Line {
        std::string text;
        uint32_t colour;
        intptr_t kind;
    };
    // Message 37 carries the text pointer in a, the colour in b and the kind in c. The text is
    // copied here, so the line doesn't depend on the sender's buffer afterwards. Message 16 is
    // counted as a request to show the window.
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        if (msg == 37) lines.push_back({reinterpret_cast<const char*>(a), static_cast<uint32_t>(b), c});
        if (msg == 16) ++shown;
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<Line> lines;
    int shown = 0;
};

// A chat window of one tab whose history takes the lines it is handed, as
// the real one does for a tab that shows kind 0.
class SavingChatWnd : public LineLogWnd, public tal::ui::ChatWindowAccess {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        // A notice sent to the window becomes part of the history, and so part of whatever is
        // saved next.
        if (msg == 37) history.push_back(reinterpret_cast<const char*>(a));
        return LineLogWnd::SendMsg(sender, msg, a, b, c, d);
    }
    void ClearInput() override {}
    void LayoutInput() override {}
    void ToggleInput() override {}
    void AddWhisperName(const std::string&) override {}
    // Hands over a pointer to the live history, which grows when the notice for the written file
    // arrives. The file is finished by then, so it never holds its own notice.
    void SaveChatLogs() override { tal::chat::SaveChatLogFiles(startFolder, {{"Talk", &history, true}}); }

    // Static because the window factory takes no arguments; a test must set it before the first
    // save.
    static inline std::string startFolder;
    std::vector<std::string> history = {"Mirelda : hello"};
};

class ChatLogFilesTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        SetServiceCodePage(949);
        // Id 1 is the chat window. With its class registered, a notice can have the window made
        // when none is open.
        UIWindowMgr::RegisterWindowClass(1, [] { return new LineLogWnd; });
    }
    std::vector<std::string> ChatFolder() const {
        // Sorted because the order of a folder listing isn't fixed.
        std::vector<std::string> names = tal::platform::ListFolder("Chat", "*.*");
        std::sort(names.begin(), names.end());
        return names;
    }
    LineLogWnd* Chat() { return dynamic_cast<LineLogWnd*>(mgr().GetWindow(1)); }

    tal::test::TempDir dir{true};
    // Declared after dir on purpose: members are initialised in order, and the working folder must
    // already be the temporary one.
    std::string start = tal::platform::CurrentDirectory();
};

TEST_F(ChatLogFilesTest, EachSaveTakesTheNextFreeNumber) {
    const std::vector<std::string> talk = {"Mirelda : hello", "Tomek : well met"};
    const std::vector<std::string> loot = {"You got Frost Cap"};
    // The flag is true for a tab and false for a sub-window. The sources hold pointers, so the
    // line vectors must outlive the save.
    const std::vector<ChatLogSource> sources = {{"Talk", &talk, true}, {"Loot", &loot, false}};
    // The result is the number of files written, two for each save.
    for (int save = 0; save < 3; ++save) EXPECT_EQ(tal::chat::SaveChatLogFiles(start, sources), 2);
    EXPECT_EQ(ChatFolder(), (std::vector<std::string>{"Chat_Loot.txt", "Chat_Loot_001.txt", "Chat_Loot_002.txt",
                                                      "Chat_Talk.txt", "Chat_Talk_001.txt", "Chat_Talk_002.txt"}));
    EXPECT_EQ(dir.Read("Chat/Chat_Talk_001.txt"), "Mirelda : hello\r\nTomek : well met\r\n");
    EXPECT_EQ(dir.Read("Chat/Chat_Loot_002.txt"), "You got Frost Cap\r\n");

    // Every file is announced, in green, as a kind-0 line, with the window shown.
    LineLogWnd* chat = Chat();
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(chat->lines.size(), 6u);
    EXPECT_EQ(chat->lines[0].text, start + "\\Chat\\Chat_Talk.txt is Saved.");
    EXPECT_EQ(chat->lines[5].text, start + "\\Chat\\Chat_Loot_002.txt is Saved.");
    EXPECT_EQ(chat->lines[3].colour, 0x00FF00u);
    EXPECT_EQ(chat->lines[3].kind, 0);
    EXPECT_EQ(chat->shown, 6);
}

TEST_F(ChatLogFilesTest, EqualCaptionsAndEmptyOnesInOneSave) {
    const std::vector<std::string> a = {"first"}, b = {"second"}, c = {"third"}, d = {"fourth"};
    const std::vector<ChatLogSource> sources = {
        {"Party", &a, true}, {"Party", &b, true}, {"", &c, true}, {"", &d, false}};
    // Four sources give three files: the second "Party" takes number 001, and the empty caption of
    // the tab is passed over.
    EXPECT_EQ(tal::chat::SaveChatLogFiles(start, sources), 3);
    EXPECT_EQ(ChatFolder(), (std::vector<std::string>{"Chat_.txt", "Chat_Party.txt", "Chat_Party_001.txt"}))
        << "a tab without a caption is skipped, a sub-window without one is not";
    EXPECT_EQ(dir.Read("Chat/Chat_Party_001.txt"), "second\r\n");
    EXPECT_EQ(dir.Read("Chat/Chat_.txt"), "fourth\r\n");
}

TEST_F(ChatLogFilesTest, ExistingFilesAndPlantedLinksAreNeverWritten) {
    // Differs from Chat_Talk.txt only in case, and still counts as taken.
    dir.Write("Chat/chat_talk.txt", std::string("kept"));
    dir.Write("outside.txt", std::string("outside"));
    ASSERT_EQ(::symlink((dir.Path() + "/outside.txt").c_str(), (dir.Path() + "/Chat/Chat_Talk_001.txt").c_str()), 0);
    // This link points to a file that doesn't exist. Its name must count as taken all the same,
    // since opening it for writing would create nowhere.txt outside the folder. With 001 and 002
    // both links, the first free number is 003.
    ASSERT_EQ(::symlink((dir.Path() + "/nowhere.txt").c_str(), (dir.Path() + "/Chat/Chat_Talk_002.txt").c_str()), 0);
    const std::vector<std::string> talk = {"new"};
    const std::string path = tal::chat::WriteChatLog(start + "\\Chat", "Talk", talk);
    EXPECT_EQ(path, start + "\\Chat\\Chat_Talk_003.txt");
    EXPECT_EQ(dir.Read("Chat/chat_talk.txt"), "kept");
    EXPECT_EQ(dir.Read("outside.txt"), "outside");
    EXPECT_FALSE(tal::platform::PathExists("nowhere.txt"));
    EXPECT_EQ(dir.Read("Chat/Chat_Talk_003.txt"), "new\r\n");
}

TEST_F(ChatLogFilesTest, TypedCaptionsOnlyEverNameAFileInTheChatFolder) {
    struct Case {
        std::string caption;
        std::string name;
    };
    // Each forbidden character becomes one underscore, and so does a dot that follows a dot: "../"
    // turns into ".__". Device names get an underscore in front in either case and also with an
    // extension, but COM10 isn't one and stays. Captions are cut at 24 bytes, and two-byte
    // characters are kept.
    const Case cases[] = {
        {"../../evil", ".__.__evil"},
        {"..\\..\\evil", ".__.__evil"},
        {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"tab\there\r\n", "tab_here__"},
        {"con", "_con"},
        {"LPT1.x", "_LPT1.x"},
        {"COM10", "COM10"},
        {"/abs", "_abs"},
        {std::string(40, 'z'), std::string(24, 'z')},
        {"\xB0\xA1\xB0\xA1", "\xB0\xA1\xB0\xA1"},
    };
    std::vector<ChatLogSource> sources;
    std::vector<std::string> lines = {"x"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(tal::chat::ChatLogCaption(c.caption), c.name);
        sources.push_back({c.caption, &lines, true});
    }
    // Every caption must produce a file, and the count of files in the folder below must match, so
    // none is lost or written over.
    const int written = tal::chat::SaveChatLogFiles(start, sources);
    // The two ".." captions meet in one name: the second takes the next number.
    EXPECT_EQ(written, static_cast<int>(std::size(cases)));
    EXPECT_TRUE(tal::platform::PathExists("Chat/Chat_.__.__evil_001.txt"));
    std::vector<std::string> top = tal::platform::ListFolder(".", "*.*");
    EXPECT_EQ(top, std::vector<std::string>{"Chat"}) << "nothing lands beside the folder";
    EXPECT_EQ(ChatFolder().size(), static_cast<size_t>(written));
}

TEST_F(ChatLogFilesTest, WithoutAChatFolderNothingIsWritten) {
    // A plain file called Chat keeps the folder from being made, so the save returns 0.
    dir.Write("Chat", std::string("a file where the folder should be"));
    const std::vector<std::string> talk = {"line"};
    EXPECT_EQ(tal::chat::SaveChatLogFiles(start, {{"Talk", &talk, true}}), 0);
    EXPECT_EQ(Chat(), nullptr) << "no notice, so no chat window made for one";
}

TEST_F(ChatLogFilesTest, AnOverlongPathIsRefused) {
    // The folder's name is 240 characters, short enough for the folder to be made. It is the full
    // path, with the start folder and "\Chat_Talk.txt" added, that is too long, and the result is
    // an empty string.
    const std::string deep = start + "\\" + std::string(240, 'd');
    ASSERT_TRUE(tal::platform::MakeDirectory(deep));
    const std::vector<std::string> talk = {"line"};
    EXPECT_EQ(tal::chat::WriteChatLog(deep, "Talk", talk), "");
    EXPECT_TRUE(tal::platform::ListFolder(deep, "*.*").empty());
}

TEST_F(ChatLogFilesTest, TheManagersSaveMessageReachesTheChatWindowAndNoticesJoinTheNextSave) {
    // Message 6 asks the manager to save the chat logs.
    EXPECT_EQ(mgr().SendMsg(6), 0) << "no chat window: nothing to save";
    EXPECT_FALSE(tal::platform::PathExists("Chat"));
    // Replaces the class that SetUp registered for id 1, so it must come before MakeWindow.
    UIWindowMgr::RegisterWindowClass(1, [] { return new SavingChatWnd; });
    SavingChatWnd::startFolder = start;
    ASSERT_NE(mgr().MakeWindow(1), nullptr);
    mgr().SendMsg(6);
    mgr().SendMsg(6);
    const std::string notice = start + "\\Chat\\Chat_Talk.txt is Saved.";
    EXPECT_EQ(dir.Read("Chat/Chat_Talk.txt"), "Mirelda : hello\r\n");
    // The second file holds the first save's notice but not its own, which is sent only after the
    // file is written.
    EXPECT_EQ(dir.Read("Chat/Chat_Talk_001.txt"), "Mirelda : hello\r\n" + notice + "\r\n");
}

}  // namespace log_test
