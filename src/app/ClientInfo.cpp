/*
 * Fills the one ClientInfo object from the start-up file, etcinfo.txt and built-in defaults, and
 * passes the chosen language on to the text code. LoadClientInfo runs the steps in a fixed order,
 * since the service type found early steers the connection, the language and the name balloons.
 * The parsed document stays in g_document, so that ReadConnection and ReadSubConnection can pick
 * another entry later. A change of service or server type takes effect on the text only through
 * SelectLanguage.
 */
#include "app/ClientInfo.h"

#include "3dlib/CTextDC.h"
#include "app/CLanguage.h"

#include "app/CMode.h"
#include "foundation/Log.h"
#include "foundation/MarkupNode.h"
#include "foundation/StringUtils.h"
#include "platform/LocalTime.h"
#include "resource/CFile.h"
#include "resource/CFileMgr.h"
#include "resource/CResMgr.h"
#include "script/CCommonObject.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

namespace {

constexpr size_t kTextLimit = 255;  // addresses, domains, pages: the original's buffers
constexpr const char* kUiFolder = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\";

MarkupDocument g_document;
// Set once any node has gone through ParseServiceType. Later nodes may then leave out the service
// and server type without an error, because the values read before still stand.
bool g_nodeParsed = false;

struct WordNumber {
    const char* word;
    int number;
};
// Number 16 has no word; ApplyServerDefaults and SelectLanguage both treat it as unknown.
constexpr WordNumber kServiceTypes[] = {
    {"korea", 0},      {"america", 1},    {"japan", 2},   {"china", 3},      {"taiwan", 4},
    {"thai", 5},       {"indonesia", 6},  {"philippine", 7}, {"malaysia", 8}, {"singapore", 9},
    {"germany", 10},   {"india", 11},     {"brazil", 12}, {"australia", 13}, {"russia", 14},
    {"vietnam", 15},   {"chile", 17},     {"france", 18}, {"uae", 19},       {"eu", 20},
};
constexpr WordNumber kServerTypes[] = {{"primary", 0}, {"quarin", 1}, {"local", 2}, {"pk", 5}};

template <size_t N>
bool FindWord(const WordNumber (&table)[N], const std::string& word, int& number) {
    // The match is exact, including case. Without a match the number is left alone, so after the
    // error message the earlier type remains in force.
    for (const WordNumber& row : table)
        if (word == row.word) {
            number = row.number;
            return true;
        }
    return false;
}

void Error(const char* text) { CMode::ErrorMsg(text, 0); }

// A decimal number of the whole text; false for anything else.
bool ParseNumber(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    // strtoll reports overflow through errno and does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // Only blanks may follow the digits: "6900 " passes and "6900x" fails. A failed parse leaves
    // out untouched, which lets callers keep their old value.
    if (errno != 0 || !end || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

std::string Bounded(const std::string& text, const char* what) {
    if (text.size() <= kTextLimit) return text;
    tal::Logf("clientinfo: %s longer than %zu bytes, cut", what, kTextLimit);
    return text.substr(0, kTextLimit);
}

void ReadIdList(const MarkupNode* parent, std::vector<uint32_t>& list) {
    // Clearing comes before the null test, so a connection without a list ends up with an empty
    // one and does not inherit the ids of the connection read earlier.
    list.clear();
    if (!parent) return;
    for (const MarkupNode* id = parent->FindChild("admin"); id; id = id->FindNext("admin")) {
        long long value = 0;
        if (ParseNumber(id->GetText(), 0, 0xFFFFFFFFll, value))
            list.push_back(static_cast<uint32_t>(value));
        else
            tal::Logf("clientinfo: account id \"%.40s\" is no number, skipped", id->GetText().c_str());
    }
}

// Runs on the root element and again on each connection that is read. The switches below count by
// the mere presence of their element and are only ever turned on here, so a connection cannot take
// back what the root has set. Loading images are added to those already listed.
void ParseServiceType(const MarkupNode& node) {
    ClientInfo& info = GetClientInfo();
    if (const MarkupNode* service = node.FindChild("servicetype")) {
        if (!FindWord(kServiceTypes, service->GetText(), info.serviceType)) Error("ServiceType Error !!");
    } else if (!g_nodeParsed) {
        Error("No ServiceType !!");
    }
    if (const MarkupNode* server = node.FindChild("servertype")) {
        if (!FindWord(kServerTypes, server->GetText(), info.serverType)) Error("ServerType Error !!");
    } else if (!g_nodeParsed) {
        Error("No ServerType !!");
    }
    if (node.FindChild("hideaccountlist")) info.hideAccountList = 1;
    if (node.FindChild("passwordencrypt")) info.passwordEncrypt = 1;
    // The second kind includes the first: this element alone sets both flags.
    if (node.FindChild("passwordencrypt2")) info.passwordEncrypt = info.passwordEncrypt2 = 1;
    if (node.FindChild("readfolder")) {
        info.readFolder = 1;
        CFileMgr::GetInstance().SetDataFolderFirst(true);
    }
    if (const MarkupNode* loading = node.FindChild("loading"))
        for (const MarkupNode* image = loading->FindChild("image"); image; image = image->FindNext("image"))
            info.loadingScreens.push_back(kUiFolder + image->GetText());
    if (const MarkupNode* page = node.FindChild("viewhomepage")) info.homePage = Bounded(page->GetText(), "home page");
    g_nodeParsed = true;
}

// The fields of a connection or sub-connection node.
void ReadConnectionFields(const MarkupNode& node, bool withDomain) {
    ClientInfo& info = GetClientInfo();
    // Must come before the langtype below: both write serviceType, and the number in langtype is
    // meant to win over the word in servicetype.
    ParseServiceType(node);
    if (const MarkupNode* address = node.FindChild("address")) info.address = Bounded(address->GetText(), "address");
    if (const MarkupNode* port = node.FindChild("port")) {
        long long value = 0;
        // The port is written back from the parsed number, so blanks around it or leading zeros do
        // not reach the address code: "06900" becomes "6900".
        if (ParseNumber(port->GetText(), 1, 65535, value))
            info.port = std::to_string(value);
        else
            tal::Logf("clientinfo: port \"%.40s\" is no port number, kept %s", port->GetText().c_str(),
                      info.port.c_str());
    }
    // A sub-connection is read without its domain, so the domain set earlier stays.
    if (withDomain)
        if (const MarkupNode* domain = node.FindChild("domain")) info.domain = Bounded(domain->GetText(), "domain");
    if (const MarkupNode* web = node.FindChild("registrationweb"))
        info.registrationWeb = Bounded(web->GetText(), "registration page");
    long long value = 0;
    if (const MarkupNode* version = node.FindChild("version")) {
        if (ParseNumber(version->GetText(), INT32_MIN, INT32_MAX, value))
            info.version = static_cast<int>(value);
        else
            tal::Logf("clientinfo: version \"%.40s\" is no number", version->GetText().c_str());
    }
    if (const MarkupNode* langtype = node.FindChild("langtype")) {
        // The range here is wider than the known services. A value such as 25 is stored, and
        // SelectLanguage then reports it and uses its default settings.
        if (ParseNumber(langtype->GetText(), 0, 1000, value))
            info.serviceType = static_cast<int>(value);
        else
            tal::Logf("clientinfo: langtype \"%.40s\" is no number", langtype->GetText().c_str());
    }
    ReadIdList(node.FindChild("aid"), info.adminList);
    // A missing yellow element copies the admin list, while one that is present but empty gives an
    // empty list.
    if (const MarkupNode* yellow = node.FindChild("yellow"))
        ReadIdList(yellow, info.yellowList);
    else
        info.yellowList = info.adminList;
}

// Counts from 0 among the children of that name only; a negative index or one past the last gives
// null.
const MarkupNode* NthChild(const MarkupNode* parent, const char* name, int index) {
    if (!parent || index < 0) return nullptr;
    const MarkupNode* node = parent->FindChild(name);
    for (int i = 0; node && i < index; ++i) node = node->FindNext(name);
    return node;
}

void AddDefaultLoadingScreens(int count) {
    ClientInfo& info = GetClientInfo();
    // A count of 0 asks for the number that belongs to the service. Service 1 gets 12, which tries
    // loading00.jpg to loading11.jpg.
    if (count == 0) {
        switch (info.serviceType) {
        case 0: count = 7; break;
        case 1: count = 12; break;
        case 3: count = 4; break;
        case 5: case 7: count = 8; break;
        case 6: count = 9; break;
        default: count = 1; break;
        }
    }
    count = std::min(count, 100);  // two digits in the name
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%sloading%02d.jpg", kUiFolder, i);
        // Gaps in the numbering do no harm: a picture that does not exist is passed over and the
        // search goes on.
        if (CResMgr::GetInstance().Exists(name)) info.loadingScreens.push_back(name);
    }
}

void ReadEtcInfo() {
    ClientInfo& info = GetClientInfo();
    // Reads the root first, because the default number of loading screens at the end depends on
    // the service type.
    if (const MarkupNode* root = GetClientInfoNode()) ParseServiceType(*root);
    if (FileExists("etcinfo.txt", false)) {
        // The mere existence of etcinfo.txt drops the screens named under the root element, even
        // if it names none itself.
        info.loadingScreens.clear();
        CCommonObject reader;
        std::vector<const char*> fields;
        reader.ReadLines(fields, "etcinfo.txt", 0);
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string_view field = fields[i] ? fields[i] : "";
            // A keyword at the very end, without a value after it, is ignored.
            const bool hasNext = i + 1 < fields.size() && fields[i + 1];
            long long number = 0;
            if (field == "loadingscreen" && hasNext) {
                if (ParseNumber(fields[++i], 1, 100, number)) AddDefaultLoadingScreens(static_cast<int>(number));
            } else if (field == "event" && hasNext) {
                // The number only has to be 1 or more to bring in the archive; its size makes no
                // other difference.
                if (ParseNumber(fields[++i], 1, INT32_MAX, number)) CFileMgr::GetInstance().AddArchive("event.dvx");
            } else if (field == "weather" && hasNext && i + 2 < fields.size() && fields[i + 2]) {
                std::string map = fields[i + 1], weather = fields[i + 2];
                // Steps over the map and the weather, so that neither is taken for a keyword in
                // the next rounds.
                i += 2;
                StrLowerMbcs(map);
                StrLowerMbcs(weather);
                info.weather.emplace_back(std::move(map), std::move(weather));
            }
        }
    }
    // This runs before any connection is read, so images named in a connection are added after
    // these defaults.
    if (info.loadingScreens.empty()) AddDefaultLoadingScreens(0);
}

// Chooses where the server settings come from: the first connection for a service other than 0,
// the same for service 0 when the file has a connection or was named on the command line, and
// otherwise the built-in values. Each way out selects the language.
void ApplyServerDefaults() {
    ClientInfo& info = GetClientInfo();
    if (info.serviceType > 20 || info.serviceType == 16) {
        Error("Unknown ServiceType !!!");
        SelectLanguage();
        return;
    }
    if (info.serviceType != 0) {
        ReadConnection(0);
        // ReadConnection returns early when there is no connection and then selects no language,
        // so the call is needed here too.
        SelectLanguage();
        return;
    }
    // The start-up file's connection wins over the built-in servers, here as
    // in the login mode, which reads it again: those serve a file without one.
    if (NthChild(GetClientInfoNode(), "connection", 0) || info.accountFile) {
        ReadConnection(0);
        SelectLanguage();
        return;
    }
    // The text port stays "6900" for all server types below; only portNumber differs between them.
    info.port = "6900";
    info.domain.clear();
    info.adminList.clear();
    info.yellowList.clear();
    // Static, so the generator is seeded once and later calls continue the same sequence.
    static std::minstd_rand random{std::random_device{}()};
    const bool dev = info.serverKindWord.find("Dev") != std::string::npos;
    switch (info.serverType) {
    case 0:
        info.version = 19;
        info.address = dev ? info.builtInDevAddress : info.builtInAddress;
        // The remainder is 0 to 2, so the port is one of 6951, 6952 and 6953; a "Dev" word fixes
        // it at 6951.
        info.portNumber = dev ? 6951 : 6951 + static_cast<int>(random() % 3);
        break;
    case 1:
        info.version = 29;
        info.address = info.builtInTestAddress;
        info.portNumber = info.serverKindWord == "QmQuarin" ? 6951 : 6951 + static_cast<int>(random() % 3);
        break;
    case 2:
        info.version = 14;
        info.address = info.builtInLocalAddress;
        SelectLanguage();
        return;
    case 3:
        info.version = 29;
        info.address = info.builtInTestAddress;
        break;
    // Other server types keep the version and address they had.
    default:
        SelectLanguage();
        return;
    }
    // The built-in operator tables are deployment values: none are built in.
    SelectLanguage();
}

}  // namespace

namespace {

// <webservice><first>..</first><second>..</second><local>..</local></webservice>
// under <clientinfo>; each a host or an http(s) base, checked where it is used.
void ReadWebServiceHosts(ClientInfo& info) {
    // Emptied first, so that a reload from a file without the element does not keep the hosts of
    // the former file.
    info.webServiceFirst.clear();
    info.webServiceSecond.clear();
    info.webServiceLocal.clear();
    const MarkupNode* root = g_document.FindChild("clientinfo");
    const MarkupNode* web = root ? root->FindChild("webservice") : nullptr;
    if (!web) return;
    auto read = [&](const char* name, std::string& out) {
        if (const MarkupNode* node = web->FindChild(name)) out = Bounded(node->GetText(), "web-service host");
    };
    read("first", info.webServiceFirst);
    read("second", info.webServiceSecond);
    read("local", info.webServiceLocal);
}

}  // namespace

ClientInfo& GetClientInfo() {
    static ClientInfo info;
    return info;
}

const MarkupNode* GetClientInfoNode() { return g_document.FindChild("clientinfo"); }

// The fields read from the command line, accountFile and serverKindWord, must be set before this
// call, as the steps below depend on them. Only the document and the parsed flag start afresh;
// other fields keep their values unless a step writes them.
bool LoadClientInfo(const std::string& fileName) {
    g_document.Clear();
    g_nodeParsed = false;
    bool found = false;
    {
        CFile file;
        // If the file does not open, the document stays empty and the steps below still run, so
        // the defaults are filled in either way.
        if (file.Open(fileName, 0, true, false)) {
            found = true;
            const char* text = reinterpret_cast<const char*>(file.Data());
            g_document.Parse(text, text + file.Size());
        }
    }
    ReadEtcInfo();
    ApplyServerDefaults();
    ClientInfo& info = GetClientInfo();
    ReadWebServiceHosts(info);
    // Taken only now, since a connection's langtype may have changed the service type in
    // ApplyServerDefaults.
    const bool homeLike = info.serviceType == 0 || info.serviceType == 6;
    info.nameBalloonFormat = info.nameBalloonBold = homeLike ? 1 : 0;
    info.nameBalloonFontSize = homeLike ? 13 : 12;
    tal::platform::LocalFields now;
    tal::platform::ToLocalFields(tal::platform::TimeNow(), now);
    // Gives 0 to 3 by the clock: second 37 gives 1.
    info.loginBackgroundVariant = static_cast<uint8_t>(now.second % 4);
    SetLauncherNames(info);
    return found;
}

// The server type decides first. The "Dev" word counts only for types without a case of their own,
// such as 0 and 5.
void SetLauncherNames(ClientInfo& info) {
    const char* launcher = "Talvenor.exe";
    const char* updated = "Patchup.exe";
    switch (info.serverType) {
    case 1: launcher = "quarin.exe"; updated = "Qenup.exe"; break;
    case 2: launcher = "TalIndoor.exe"; updated = "Indoorup.exe"; break;
    case 3: launcher = "TalGuild.exe"; updated = "Guildup.exe"; break;
    default:
        if (info.serverKindWord.find("Dev") != std::string::npos) {
            launcher = "TalvenorQM.exe";
            updated = "PatchupQM.exe";
        }
        break;
    }
    info.launcherName = launcher;
    info.updatedLauncherName = updated;
    info.pleaseRunText = std::string("Please run ") + launcher;
}

void ReadConnection(int index) {
    const MarkupNode* connection = NthChild(GetClientInfoNode(), "connection", index);
    // A missing connection changes nothing, not even the language.
    if (!connection) return;
    ReadConnectionFields(*connection, true);
    SelectLanguage();
}

void ReadSubConnection(int index, int sub) {
    const MarkupNode* connection = NthChild(GetClientInfoNode(), "connection", index);
    if (!connection) return;
    // A connection without sub-connections is itself the choice, so it is read in full, domain
    // included, and sub is ignored.
    if (!connection->FindChild("subconnection")) {
        ReadConnectionFields(*connection, true);
        SelectLanguage();
        return;
    }
    const MarkupNode* chosen = NthChild(connection, "subconnection", sub);
    // With sub out of range no field changes. The fields of the enclosing connection are not read
    // here either.
    if (chosen) ReadConnectionFields(*chosen, false);
    SelectLanguage();
}

void SelectLanguage() {
    ClientInfo& info = GetClientInfo();
    // Reset first, because only the cases for services 3, 4, 5 and 19 set it.
    info.language = LanguageClass::kDefault;
    switch (info.serviceType) {
    case 0: info.textCodePage = 949; info.languageKind = 0; break;
    case 2: info.textCodePage = 932; info.languageKind = 2; break;
    case 3: info.language = LanguageClass::kTraditionalChinese; info.textCodePage = 936; info.languageKind = 3; break;
    case 4: info.language = LanguageClass::kTraditionalChinese; info.textCodePage = 950; info.languageKind = 4; break;
    case 5: info.language = LanguageClass::kThai; info.textCodePage = 874; info.languageKind = 5; break;
    case 12: case 18: info.textCodePage = 1252; info.languageKind = 6; break;
    case 14: info.textCodePage = 1251; info.languageKind = 1; break;
    case 15: info.textCodePage = 1258; info.languageKind = 7; break;
    case 17: info.textCodePage = 1145; info.languageKind = 1; break;
    case 19: info.language = LanguageClass::kArabic; info.textCodePage = 1256; info.languageKind = 11; break;
    // Known services without a case, such as 1, 6 and 20, come here without a message. Unknown
    // ones are reported but get the same values, so the text code still receives usable settings.
    default:
        if (info.serviceType == 16 || info.serviceType > 20 || info.serviceType < 0)
            Error("no language setting !!!");
        info.textCodePage = 0;
        info.languageKind = 1;
        break;
    }
    switch (info.serviceType) {
    case 10: info.multiLanguageMode = 1; break;
    case 11: case 12: case 14: case 15: case 17: case 18: info.multiLanguageMode = info.serverType == 3; break;
    default:
        // Only ever raised here: for these services a 1 from an earlier call stays.
        if (info.serverType == 3) info.multiLanguageMode = 1;
        break;
    }
    // Code page 0 is the system's narrow code page: Western on this build.
    SetServiceCodePage(info.textCodePage == 0 ? 1252 : info.textCodePage);
    SelectActiveLanguage(static_cast<int>(info.language));
    // Filled last, from the values worked out above, so the text drawing gets the final font kind
    // and multi-language mode.
    TextLanguage text;
    text.multiLanguage = info.multiLanguageMode != 0;
    text.fontKind = info.languageKind;
    text.serviceType = info.serviceType;
    SetTextLanguage(text);
}

bool IsAdminAccount(uint32_t accountId) {
    for (uint32_t id : GetClientInfo().adminList)
        if (id == accountId) return true;
    return false;
}

// When the connection had no yellow element the list is a copy of the admin list, and the answer
// is the same as from IsAdminAccount.
bool IsYellowAccount(uint32_t accountId) {
    for (uint32_t id : GetClientInfo().yellowList)
        if (id == accountId) return true;
    return false;
}

void SetServiceFlagPair(bool nameFormat, bool bold) {
    ClientInfo& info = GetClientInfo();
    const int s = info.serviceType;
    // Other services keep the values set by LoadClientInfo. As that call writes both flags, a
    // change made here must come after it.
    if (s != 0 && s != 6 && s != 10 && s != 12) return;
    info.nameBalloonFormat = nameFormat;
    info.nameBalloonBold = bold;
}

std::string GetLicenceText() {
    CFile file;
    if (!file.Open(kLicenceFile, 0, false, true)) return {};
    // Built from pointer and size, so the text needs no closing zero, and the copy outlives the
    // file object.
    return std::string(reinterpret_cast<const char*>(file.Data()), file.Size());
}
