#pragma once
// The start-up configuration: "clientinfo.xml" (or the file the command line
// names) and "etcinfo.txt" choose the service, the server, the account
// server's address, the operator lists, the loading screens and the text
// language. Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MarkupNode;

// The four text-input classes a service can use.
enum class LanguageClass { kDefault, kTraditionalChinese, kThai, kArabic };

struct ClientInfo {
    int serviceType = 0;
    int serverType = 0;  // 0 primary, 1 test, 2 local, 5 "pk"
    std::string address;
    std::string address2;  // built-in defaults only
    std::string port;
    int portNumber = 0;  // built-in defaults only
    std::string domain;
    int version = 0;
    std::string registrationWeb;
    std::vector<uint32_t> adminList;
    std::vector<uint32_t> yellowList;
    uint8_t hideAccountList = 0;
    uint8_t passwordEncrypt = 0;
    uint8_t passwordEncrypt2 = 0;
    uint8_t readFolder = 0;
    std::vector<std::string> loadingScreens;
    std::string homePage;  // 255 bytes at most; opened when the window goes
    // Name balloons above characters.
    uint8_t nameBalloonFormat = 0;
    uint8_t nameBalloonBold = 0;
    int nameBalloonFontSize = 12;
    uint8_t loginBackgroundVariant = 0;
    // Weather of maps from etcinfo.txt: (map, weather), both lower-cased;
    // the map weather applies them at each map set-up.
    std::vector<std::pair<std::string, std::string>> weather;
    // Names that depend on the server type.
    std::string launcherName;
    std::string updatedLauncherName;
    std::string pleaseRunText;
    // The language selection.
    LanguageClass language = LanguageClass::kDefault;
    int textCodePage = 949;
    int languageKind = 0;
    uint8_t multiLanguageMode = 0;
    // Set by the command line: the file was named with "/account:".
    bool accountFile = false;
    // The launcher's server-kind word ("Dev", "QmQuarin" or the launcher's).
    std::string serverKindWord;
    // Built-in account server of the home service: deployments set these.
    std::string builtInAddress;
    std::string builtInTestAddress;
    std::string builtInLocalAddress;
    std::string builtInDevAddress;
    // The web services' three hosts (first, second, local network) from the
    // <webservice> element; none is built in, so an absent one stays empty
    // and every request that needs it fails at once.
    std::string webServiceFirst;
    std::string webServiceSecond;
    std::string webServiceLocal;
};

inline constexpr const char* kProductName = "Talvenor";
inline constexpr const char* kProductRegistryKey = "Software\\Vestmar Soft\\Talvenor";
inline constexpr const char* kLicenceFile = "..\\licence.txt";

ClientInfo& GetClientInfo();

// Reads the file through the archives and the disk and decides everything
// above; a missing file leaves the defaults. Answers whether it was found.
bool LoadClientInfo(const std::string& fileName = "clientinfo.xml");
// The login mode's reads of one connection or sub-connection.
void ReadConnection(int index);
void ReadSubConnection(int index, int sub);
// The `clientinfo` element of the file read last; null when there is none.
const MarkupNode* GetClientInfoNode();
void SelectLanguage();
// The launcher names for a server type and server-kind word.
void SetLauncherNames(ClientInfo& info);
bool IsAdminAccount(uint32_t accountId);
bool IsYellowAccount(uint32_t accountId);
inline bool IsListedAccountStub(uint32_t) { return false; }
void SetServiceFlagPair(bool nameFormat, bool bold);
// The licence text (empty when the file is missing).
std::string GetLicenceText();
