/*
 * Writes small client info files into a temporary folder, runs the real loader on them and checks
 * the global ClientInfo that results. Most tests go through one helper that resets the global
 * state, loads, and returns a copy of the result with the message boxes raised on the way. Some
 * then read another connection or subconnection, which changes the global ClientInfo but not the
 * copy already returned. The language and launcher name tests skip the files and set the fields
 * directly. Since the client info, the file manager and the text language are shared by the whole
 * process, each test has to set or restore what it depends on.
 */
#include "3dlib/CTextDC.h"
#include "app/ClientInfo.h"
#include "app/CMode.h"
#include "platform/MessageBox.h"
#include "resource/CFileMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Kept at file level so that the message box handler, a lambda without captures, can reach it.
// Load empties it before each read.
std::vector<std::string> g_boxes;

// A snapshot taken when Load returns. Later ReadConnection or ReadSubConnection calls do not show
// here; tests of those look at GetClientInfo() instead.
struct Loaded {
    ClientInfo info;
    std::vector<std::string> boxes;
};

// Runs one complete load. An empty xml or etcinfo string means that the file is not written at
// all, which is how the missing file case is made. The temporary folder lasts only as long as this
// call.
Loaded Load(const std::string& xml, const std::string& etcinfo = "", bool accountFile = true,
            const std::function<void(ClientInfo&)>& prepare = {}) {
    tal::test::TempDir dir(true);
    if (!xml.empty()) dir.Write("data/clientinfo.xml", xml);
    if (!etcinfo.empty()) dir.Write("data/etcinfo.txt", etcinfo);
    GetClientInfo() = ClientInfo{};
    GetClientInfo().accountFile = accountFile;
    // Has to come after the reset above, which would wipe its changes, and before LoadClientInfo,
    // which is meant to see them.
    if (prepare) prepare(GetClientInfo());
    // The file manager outlives each test and a readfolder element switches this on, so it is put
    // back before every load.
    CFileMgr::GetInstance().SetDataFolderFirst(false);
    g_boxes.clear();
    tal::platform::SetMessageBoxHandler([](const std::string& caption, const std::string& text, int) {
        g_boxes.push_back(caption + ": " + text);
        return 1;
    });
    LoadClientInfo();
    // Removes the recording handler, so that boxes raised after the load are not added to g_boxes.
    tal::platform::SetMessageBoxHandler(nullptr);
    return {GetClientInfo(), g_boxes};
}

std::string Wrap(const std::string& body) { return "<clientinfo>" + body + "</clientinfo>"; }
const std::string kBase = "<servicetype>korea</servicetype><servertype>primary</servertype>";

// Checks how the words become numbers, which code page follows and which boxes appear. An unknown
// or missing word leaves its number at 0 and raises one box, without stopping the other word:
// "Korea" with a capital fails, yet "pk" beside it still gives server 5. A langtype in the
// connection overrides the servicetype, so korea followed by 12 ends as service 12 with code page
// 1252. Text such as "-4x" leaves service 0.
TEST(ClientInfo, ServiceAndServerWords) {
    const struct {
        const char* name;
        std::string xml;
        int service, server, codePage;
        std::vector<std::string> boxes;
    } cases[] = {
        {"japan", Wrap("<servicetype>japan</servicetype><servertype>quarin</servertype>"), 2, 1, 932, {}},
        {"capital letter", Wrap("<servicetype>Korea</servicetype><servertype>pk</servertype>"), 0, 5, 949,
         {"Error: ServiceType Error !!"}},
        {"unknown server", Wrap("<servicetype>thai</servicetype><servertype>moon</servertype>"), 5, 0, 874,
         {"Error: ServerType Error !!"}},
        {"missing both", Wrap(""), 0, 0, 949, {"Error: No ServiceType !!", "Error: No ServerType !!"}},
        {"langtype after servicetype",
         Wrap(kBase + "<connection><servicetype>korea</servicetype><langtype>12</langtype></connection>"), 12, 0,
         1252, {}},
        {"langtype 16 has no language", Wrap(kBase + "<connection><langtype>16</langtype></connection>"), 16, 0, 1252,
         {"Error: no language setting !!!", "Error: no language setting !!!"}},
        {"langtype garbage kept", Wrap(kBase + "<connection><langtype>-4x</langtype></connection>"), 0, 0, 949, {}},
        {"duplicated servicetype: the first counts",
         Wrap("<servicetype>uae</servicetype><servicetype>japan</servicetype><servertype>local</servertype>"), 19, 2,
         1256, {}},
        {"missing file", "", 0, 0, 949, {}},
        {"garbage", "<<<clientinfo>\x01\xff", 0, 0, 949, {}},
    };
    for (const auto& c : cases) {
        Loaded got = Load(c.xml);
        EXPECT_EQ(got.info.serviceType, c.service) << c.name;
        EXPECT_EQ(got.info.serverType, c.server) << c.name;
        // Takes no argument and answers for the global ClientInfo, so it has to be asked before
        // the next case loads.
        EXPECT_EQ(ServiceCodePage(), c.codePage) << c.name;
        EXPECT_EQ(got.boxes, c.boxes) << c.name;
    }
}

TEST(ClientInfo, ConnectionFields) {
    // At 600 characters this is well past the 255 that the address and home page keep.
    const std::string longText(600, 'a');
    Loaded got = Load(Wrap(kBase + "<viewhomepage>" + longText +
                           "</viewhomepage><connection><address>" + longText +
                           "</address><port>70000</port><version>-3</version>"
                           "<domain>play.example</domain><aid><admin>7</admin><admin>-1</admin><admin>x</admin>"
                           "<admin>4294967295</admin></aid></connection><connection><port>6901</port></connection>"));
    EXPECT_EQ(got.info.address.size(), 255u);
    EXPECT_EQ(got.info.homePage.size(), 255u);
    // The 6901 of the second connection does not fill the gap, because loading reads connection 0
    // alone.
    EXPECT_EQ(got.info.port, "");  // an absurd port is not taken
    EXPECT_EQ(got.info.version, -3);
    EXPECT_EQ(got.info.domain, "play.example");
    // Of the four entries, "-1" and "x" are dropped. 4294967295 is the largest value that 32
    // unsigned bits hold and is still accepted.
    EXPECT_EQ(got.info.adminList, (std::vector<uint32_t>{7, 4294967295u}));
    // Without a yellow element every operator is also a yellow id.
    EXPECT_EQ(got.info.yellowList, got.info.adminList);
    EXPECT_TRUE(IsAdminAccount(7));
    EXPECT_TRUE(IsYellowAccount(7));
    EXPECT_FALSE(IsAdminAccount(8));

    got = Load(Wrap(kBase + "<connection><port>6900</port><aid><admin>1</admin></aid><yellow></yellow></connection>"));
    EXPECT_EQ(got.info.port, "6900");
    // An empty yellow element still counts as present, so the operator list is not copied into the
    // yellow list.
    EXPECT_TRUE(got.info.yellowList.empty());

    // Index 5 of two connections changes nothing.
    Load(Wrap(kBase + "<connection><address>first</address></connection>"
                      "<connection><address>second</address></connection>"));
    // Connections count from 0, so 1 is the second one.
    ReadConnection(1);
    EXPECT_EQ(GetClientInfo().address, "second");
    ReadConnection(5);
    EXPECT_EQ(GetClientInfo().address, "second");
    // Connection 0 has no subconnection here, and its own address is read instead. Where
    // subconnections exist, an index past them leaves the address as it was.
    ReadSubConnection(0, 0);
    EXPECT_EQ(GetClientInfo().address, "first");
}

// What XML writers put in real files: comments holding markup or a '>',
// CDATA sections, the five entities and character references; and the same
// constructs cut short.
TEST(ClientInfo, CommentsCdataAndReferencesReadAsXml) {
    // Text on both sides of a comment or CDATA section joins up: "69" and "00" around a comment
    // give 6900. CDATA content stays literal, so "&amp;" inside it is not turned into "&". Among
    // references, &#111; is "o", &#x2E; is "." and &#X65; is "e", which makes "host.ex"; 233 lies
    // outside ASCII and is dropped, as are zero, values beyond Unicode and malformed numbers. An
    // unclosed comment or CDATA section swallows the rest, but a port read before it stays.
    const struct {
        const char* name;
        std::string body;
        const char* address;
        const char* port;
    } cases[] = {
        {"a comment holding '>' and an old port",
         "<connection><!-- old -> <port>7000</port> --><port>6900</port></connection>", "", "6900"},
        {"a connection commented out",
         "<!--<connection><address>old.example</address></connection>-->"
         "<connection><address>new.example</address><port>6901</port></connection>",
         "new.example", "6901"},
        {"a comment inside a value", "<connection><port>69<!-- was 70 -->00</port></connection>", "", "6900"},
        {"CDATA", "<connection><address><![CDATA[play.example]]></address><port><![CDATA[6902]]></port></connection>",
         "play.example", "6902"},
        {"CDATA keeps markup and entities", "<connection><address><![CDATA[a<b>&amp;]]>c</address></connection>",
         "a<b>&amp;c", ""},
        {"the five entities", "<connection><address>&quot;&apos;&lt;&gt;&amp;</address></connection>", "\"'<>&", ""},
        {"ASCII character references", "<connection><address>h&#111;st&#x2E;&#X65;x</address></connection>",
         "host.ex", ""},
        {"other references vanish", "<connection><address>h&#233;&#0;&#x110000;&#12a;&nbsp;st</address></connection>",
         "hst", ""},
        {"an instruction holding '>'", "<connection><?note a > <port>7000</port> ?><port>6900</port></connection>", "",
         "6900"},
        {"a comment never closed", "<connection><port>6900</port><!-- <port>7000</port></connection>", "", "6900"},
        {"a comment never closed before the port", "<connection><!-- <port>7000</port></connection>", "", ""},
        {"CDATA never closed", "<connection><address><![CDATA[never closed</address><port>6900</port></connection>",
         "", ""},
        // As ever, a '&' passes over the markup up to the next ';': here all of it.
        {"a reference without its ';'", "<connection><address>a&amp b</address><port>6900</port></connection>", "",
         ""},
    };
    for (const auto& c : cases) {
        Loaded got = Load(Wrap(kBase + c.body));
        EXPECT_EQ(got.info.address, c.address) << c.name;
        EXPECT_EQ(got.info.port, c.port) << c.name;
        EXPECT_EQ(got.info.serviceType, 0) << c.name;
    }
}

// The web services' hosts: as written (checked where they are used), absent
// ones empty, a reload forgetting the last file's.
TEST(ClientInfo, WebServiceHosts) {
    Loaded got = Load(Wrap(kBase + "<webservice><first>web.fenmoor.test</first>"
                                   "<local>https://192.0.2.20:8443</local></webservice>"));
    EXPECT_EQ(got.info.webServiceFirst, "web.fenmoor.test");
    EXPECT_EQ(got.info.webServiceSecond, "");
    EXPECT_EQ(got.info.webServiceLocal, "https://192.0.2.20:8443");
    // The stale host is planted after Load has reset the structure, so it is the loader itself
    // that must clear it when the file has no webservice element.
    got = Load(Wrap(kBase), "", true, [](ClientInfo& info) { info.webServiceFirst = "stale.test"; });
    EXPECT_EQ(got.info.webServiceFirst, "");
}

TEST(ClientInfo, SubConnections) {
    Load(Wrap(kBase + "<connection><address>main</address><domain>d</domain>"
                      "<subconnection><address>sub0</address><yellow><admin>9</admin></yellow></subconnection>"
                      "<subconnection><address>sub1</address><yellow/></subconnection></connection>"));
    // Reads the subconnections in reverse, so the yellow list goes from empty to holding 9. This
    // shows that each read replaces the address and list that the last one left.
    ReadSubConnection(0, 1);
    EXPECT_EQ(GetClientInfo().address, "sub1");
    EXPECT_TRUE(GetClientInfo().yellowList.empty());
    ReadSubConnection(0, 0);
    EXPECT_EQ(GetClientInfo().address, "sub0");
    EXPECT_EQ(GetClientInfo().yellowList, std::vector<uint32_t>{9});
    ReadSubConnection(0, 7);  // none: only the language is chosen again
    EXPECT_EQ(GetClientInfo().address, "sub0");
}

// The built-in servers serve only a start-up file that names no connection:
// a named one wins, at start-up as in the login mode that reads it again.
TEST(ClientInfo, BuiltInDefaultsOnlyWithoutAConnection) {
    // Runs as the prepare step of Load, because the built-in address has to be in place before the
    // loader decides whether it needs one.
    const auto builtIn = [](ClientInfo& info) { info.builtInAddress = "built-in"; };
    Loaded got = Load(Wrap(kBase), "", false, builtIn);
    EXPECT_EQ(got.info.address, "built-in");
    EXPECT_EQ(got.info.port, "6900");
    EXPECT_EQ(got.info.version, 19);
    // The number may be any of 6951, 6952 and 6953, so only the bounds are checked. It is kept
    // apart from the port text, which stays "6900".
    EXPECT_GE(got.info.portNumber, 6951);
    EXPECT_LE(got.info.portNumber, 6953);
    got = Load(Wrap(kBase + "<connection><address>from-xml</address><port>7000</port><aid><admin>2000001</admin></aid></connection>"),
               "", false, builtIn);
    EXPECT_EQ(got.info.address, "from-xml");
    EXPECT_EQ(got.info.port, "7000");
    EXPECT_TRUE(IsAdminAccount(2000001)) << "the operator list is the file's from the start";
    ReadConnection(0);  // the login mode's read changes nothing
    EXPECT_EQ(GetClientInfo().address, "from-xml");
    EXPECT_EQ(GetClientInfo().port, "7000");
    // The same named connection with no built-in address set and the account file flag on, to show
    // that the result does not hang on either.
    got = Load(Wrap(kBase + "<connection><address>from-xml</address></connection>"));
    EXPECT_EQ(got.info.address, "from-xml");
}

TEST(ClientInfo, EtcInfoFields) {
    // Loading screens exist for 00 and 02 only; the XML's images are dropped.
    tal::test::TempDir dir(true);
    // Stored screen paths begin with the bytes in ui, while the files are written under uiOnDisk.
    // The screens are found only if the file lookup brings the two spellings together.
    const std::string ui = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA";
    const std::string uiOnDisk = "data/texture/\xEC\x9C\xA0\xEC\xA0\x80\xEC\x9D\xB8\xED\x84\xB0\xED\x8E\x98\xEC\x9D\xB4\xEC\x8A\xA4";
    const struct {
        const char* name;
        std::string etcinfo;
        // Two screens are expected whatever count the text gives, even 0, -2 or 99999999999: 00
        // and 02 are found and the missing 01 is skipped. With no etcinfo file, the one image of
        // the XML remains.
        size_t screens;
        size_t weather;
    } cases[] = {
        {"three screens", "loadingscreen#3#", 2, 0},
        {"weather pairs", "weather#Frost_Fild01#Snow#weather#x#", 2, 1},
        {"zero and negative counts", "loadingscreen#0#loadingscreen#-2#event#-1#", 2, 0},
        {"huge count", "loadingscreen#99999999999#", 2, 0},
        {"truncated", "loadingscreen#", 2, 0},
        {"empty", "", 1, 0},
    };
    for (const auto& c : cases) {
        // This test shares one folder between its cases and does not use Load, so it resets the
        // global state by hand.
        GetClientInfo() = ClientInfo{};
        GetClientInfo().accountFile = true;
        dir.Write("data/clientinfo.xml", Wrap(kBase + "<loading><image>mine.jpg</image></loading>"));
        dir.Write(uiOnDisk + "/loading00.jpg", "x");
        dir.Write(uiOnDisk + "/loading02.jpg", "x");
        // The folder still holds the etcinfo file of the case before, which has to be deleted for
        // the loader to find none.
        if (c.etcinfo.empty())
            std::remove("data/etcinfo.txt");
        else
            dir.Write("data/etcinfo.txt", c.etcinfo);
        LoadClientInfo();
        const ClientInfo& info = GetClientInfo();
        if (c.etcinfo.empty()) {
            // Stops the test on a wrong size, because the next line reads element 0.
            ASSERT_EQ(info.loadingScreens.size(), 1u) << c.name;
            EXPECT_EQ(info.loadingScreens[0], ui + "\\mine.jpg") << c.name;
        } else {
            EXPECT_EQ(info.loadingScreens.size(), c.screens) << c.name;
        }
        EXPECT_EQ(info.weather.size(), c.weather) << c.name;
        // Names are stored in lower case. The second weather entry has "x" but no partner, so it
        // is dropped and one pair remains.
        if (c.weather) {
            EXPECT_EQ(info.weather[0], std::make_pair(std::string("frost_fild01"), std::string("snow")));
        }
    }
}

// Service and server together choose the language class, code page, kind and multi-language mode.
// The class alone does not settle the code page: services 3 and 4 are both Traditional Chinese,
// with 936 and 950. Nor does a code page of 0 imply multi-language mode, as service 1 on server 0
// shows.
TEST(ClientInfo, LanguageTable) {
    const struct {
        int service, server;
        LanguageClass language;
        int codePage, kind, multi;
    } cases[] = {
        {0, 0, LanguageClass::kDefault, 949, 0, 0},   {3, 0, LanguageClass::kTraditionalChinese, 936, 3, 0},
        {4, 0, LanguageClass::kTraditionalChinese, 950, 4, 0}, {5, 0, LanguageClass::kThai, 874, 5, 0},
        {10, 0, LanguageClass::kDefault, 0, 1, 1},    {11, 3, LanguageClass::kDefault, 0, 1, 1},
        {12, 0, LanguageClass::kDefault, 1252, 6, 0}, {15, 0, LanguageClass::kDefault, 1258, 7, 0},
        {17, 0, LanguageClass::kDefault, 1145, 1, 0}, {19, 0, LanguageClass::kArabic, 1256, 11, 0},
        {7, 3, LanguageClass::kDefault, 0, 1, 1},     {1, 0, LanguageClass::kDefault, 0, 1, 0},
    };
    for (const auto& c : cases) {
        // SelectLanguage takes its input from the global ClientInfo, so both numbers are set after
        // the reset and before the call.
        GetClientInfo() = ClientInfo{};
        GetClientInfo().serviceType = c.service;
        GetClientInfo().serverType = c.server;
        SelectLanguage();
        EXPECT_EQ(GetClientInfo().language, c.language) << c.service;
        EXPECT_EQ(GetClientInfo().textCodePage, c.codePage) << c.service;
        EXPECT_EQ(GetClientInfo().languageKind, c.kind) << c.service;
        EXPECT_EQ(GetClientInfo().multiLanguageMode, c.multi) << c.service;
        // What the text contexts draw face 0 and code-page escapes by.
        EXPECT_EQ(GetTextLanguage().fontKind, c.kind) << c.service;
        EXPECT_EQ(GetTextLanguage().multiLanguage, c.multi != 0) << c.service;
        EXPECT_EQ(GetTextLanguage().serviceType, c.service) << c.service;
    }
    // SelectLanguage also changed the text contexts' global language, which is put back so that
    // later tests do not draw with the table's last row.
    SetTextLanguage(TextLanguage{});
}

// The kind word changes the program name on server 0, where "Dev" gives TalvenorQM.exe, but not on
// server 1, which stays quarin.exe with the same word.
TEST(ClientInfo, LauncherNamesAndReadFolder) {
    const struct {
        int server;
        const char* kind;
        const char* text;
    } cases[] = {{0, "", "Please run Talvenor.exe"},
                 {0, "Dev", "Please run TalvenorQM.exe"},
                 {1, "Dev", "Please run quarin.exe"},
                 {2, "", "Please run TalIndoor.exe"},
                 {3, "", "Please run TalGuild.exe"}};
    for (const auto& c : cases) {
        ClientInfo info;
        info.serverType = c.server;
        info.serverKindWord = c.kind;
        SetLauncherNames(info);
        EXPECT_EQ(info.pleaseRunText, c.text);
    }
    Load(Wrap(kBase + "<readfolder/>"));
    // Load switched this off before reading, so a true value can only come from the readfolder
    // element.
    EXPECT_TRUE(CFileMgr::GetInstance().DataFolderFirst());
}

}  // namespace
