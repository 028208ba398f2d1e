// The service's settings file and the level limits and aura numbers read
// out of it.
#include "gamestate/CGameState.h"

#include "foundation/UserNotice.h"
#include "gamestate/ExternalSettingsFile.h"
#include "gamestate/GameStateHost.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"

#include <string>

namespace {

// The pair of files for one service. Service 0 has no row, because its choice also depends on the
// server kind and is made in ExternalSettingsFile.
struct ServiceFiles {
    int serviceType;
    const char* test;   // server type 1
    const char* other;  // every other server type
};

const ServiceFiles kServiceFiles[] = {
    {1, "Lua Files\\service_usa\\ExternalSettings_usa_qen", "Lua Files\\service_usa\\ExternalSettings_usa"},
    {2, "Lua Files\\service_japan\\ExternalSettings_jp_qen", "Lua Files\\service_japan\\ExternalSettings_jp"},
    {3, "Lua Files\\service_china\\ExternalSettings_ch_qen", "Lua Files\\service_china\\ExternalSettings_ch"},
    {4, "Lua Files\\service_taiwan\\ExternalSettings_tw_qen", "Lua Files\\service_taiwan\\ExternalSettings_tw"},
    {5, "Lua Files\\service_thailand\\ExternalSettings_th_qen", "Lua Files\\service_thailand\\ExternalSettings_th"},
    {6, "Lua Files\\service_indonesia\\ExternalSettings_id_qen",
     "Lua Files\\service_indonesia\\ExternalSettings_id"},
    {7, "Lua Files\\service_philippine\\ExternalSettings_ph_qen",
     "Lua Files\\service_philippine\\ExternalSettings_ph"},
    {12, "Lua Files\\service_brazil\\ExternalSettings_br_qen", "Lua Files\\service_brazil\\ExternalSettings_br"},
    {15, "Lua Files\\service_vietnam\\ExternalSettings_vn_qen", "Lua Files\\service_vietnam\\ExternalSettings_vn"},
    {18, "Lua Files\\service_france\\ExternalSettings_fr_qen", "Lua Files\\service_france\\ExternalSettings_fr"},
};

bool Contains(const std::string& word, const char* part) { return word.find(part) != std::string::npos; }

// Names a Lua table and key together with the field that takes the value. The pointer to member
// lets one loop fill all the fields.
struct IntSetting {
    const char* table;
    const char* key;
    int32_t ExternalSettings::*member;
};

using Settings = ExternalSettings;
// The order matters, since the checks in LoadExternalSettings go by position. Entries 0 to 11 are
// the limits checked together, and JobLevelFelyn must stay at 13. A new row above these shifts
// them, and kCheckedLimits and kFelynJobLevel then have to change as well, while rows added at the
// end need no change.
const IntSetting kIntSettings[] = {
    {"MaxLevelTable", "BaseLevel", &Settings::baseLevel},
    {"MaxLevelTable", "BaseLevel3rd", &Settings::baseLevel3rd},
    {"MaxLevelTable", "BaseLevelExtend2", &Settings::baseLevelExtend2},
    {"MaxLevelTable", "BaseLevelUpperJob", &Settings::baseLevelUpperJob},
    {"MaxLevelTable", "BaseLevelHomun", &Settings::baseLevelHomun},
    {"MaxLevelTable", "JobLevelNovice", &Settings::jobLevelNovice},
    {"MaxLevelTable", "JobLevelSuperNovice", &Settings::jobLevelSuperNovice},
    {"MaxLevelTable", "JobLevelBase", &Settings::jobLevelBase},
    {"MaxLevelTable", "JobLevel2nd", &Settings::jobLevel2nd},
    {"MaxLevelTable", "JobLevel3rd", &Settings::jobLevel3rd},
    {"MaxLevelTable", "JobLevelExtend2", &Settings::jobLevelExtend2},
    {"MaxLevelTable", "JobLevelUpperJob", &Settings::jobLevelUpperJob},
    {"MaxLevelTable", "BaseLevelFelyn", &Settings::baseLevelFelyn},
    {"MaxLevelTable", "JobLevelFelyn", &Settings::jobLevelFelyn},
    {"Level99AuraTable", "Default99LvAura", &Settings::default99LvAura},
    {"Level99AuraTable", "Default99LvAura_sub", &Settings::default99LvAuraSub},
    {"Level99AuraTable", "Baby99LvAura", &Settings::baby99LvAura},
    {"Level99AuraTable", "Baby99LvAura_sub", &Settings::baby99LvAuraSub},
    {"Level99AuraTable", "SecondHigh99LvAura", &Settings::secondHigh99LvAura},
    {"Level99AuraTable", "SecondHigh99LvAura_sub", &Settings::secondHigh99LvAuraSub},
    {"Level99AuraTable", "Homun99LvAura", &Settings::homun99LvAura},
    {"Level99AuraTable", "Homun99LvAura_sub", &Settings::homun99LvAuraSub},
    {"Level99AuraTable", "Boss99LvAura_sub", &Settings::boss99LvAuraSub},
    {"MaxLevelAuraTable", "Default150LvAura", &Settings::default150LvAura},
    {"MaxLevelAuraTable", "Default150LvAura_sub", &Settings::default150LvAuraSub},
    {"MaxLevelAuraTable", "Default160LvAura", &Settings::default160LvAura},
    {"MaxLevelAuraTable", "Default160LvAura_sub", &Settings::default160LvAuraSub},
    {"MaxLevelAuraTable", "HomunMaxLvAura", &Settings::homunMaxLvAura},
    {"MaxLevelAuraTable", "HomunMaxLvAura_sub", &Settings::homunMaxLvAuraSub},
    {"MaxLevelAuraTable", "Default185LvAura", &Settings::default185LvAura},
    {"MaxLevelAuraTable", "Default185LvAura_sub", &Settings::default185LvAuraSub},
};
// The first twelve are the level limits checked together; the Felyn job
// level (index 13) is checked on its own.
constexpr size_t kCheckedLimits = 12;
// The position of JobLevelFelyn in kIntSettings, counted from 0. BaseLevelFelyn at 12 lies between
// the two checks and is not tested by either.
constexpr size_t kFelynJobLevel = 13;

constexpr const char* kBadValue = "Error ExternSettings Value";

}  // namespace

// Picks the script by service first and server type second. Service 12 with server type 1 gives
// the Brazilian qen file, with any other type the plain one. A service that is neither 0 nor in
// the table, such as 8, gives null. The result is a string literal without a file extension, which
// the caller must not free.
const char* ExternalSettingsFile(int serviceType, int serverType, const std::string& serverKind) {
    if (serviceType == 0) {
        if (serverType == 1)
            return Contains(serverKind, "QmQuarin") ? "Lua Files\\service_korea\\ExternalSettings_kr_qen_qm"
                                                    : "Lua Files\\service_korea\\ExternalSettings_kr_qen";
        if (serverType == 2) return "Lua Files\\service_korea\\ExternalSettings_kr_indoor";
        // The word counts for server type 0 only. Type 0 without it, and any type above 2, end at
        // the plain file below.
        if (serverType == 0 && Contains(serverKind, "Dev")) return "Lua Files\\service_korea\\ExternalSettings_kr_qm";
        return "Lua Files\\service_korea\\ExternalSettings_kr";
    }
    for (const ServiceFiles& files : kServiceFiles)
        if (files.serviceType == serviceType) return serverType == 1 ? files.test : files.other;
    return nullptr;
}

// Runs the service's script and then copies its numbers into m_clientTables.external. The script
// has to be loaded first, because the loop asks Lua for the tables it defines. Without a file the
// loop still runs and reads whatever other scripts have defined.
void CGameState::LoadExternalSettings() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (const char* file = ExternalSettingsFile(host.GetServiceType(), host.GetServerType(), host.GetServerKindWord()))
        if (m_luaMgr) m_luaMgr->LoadFile(file, true, false);

    ExternalSettings& s = m_clientTables.external;
    for (size_t i = 0; i < std::size(kIntSettings); ++i) {
        const IntSetting& setting = kIntSettings[i];
        int value = 0;
        // The format stands for two strings in and one integer out. When the call fails the field
        // keeps the value it had, which is how a limit can still be -1 at the checks below.
        if (CallLuaFunction(m_luaMgr.get(), "GetTableIntValueForC", "ss>d", setting.table, setting.key, &value))
            s.*setting.member = value;
        // True at i = 11, right after the twelfth limit was read. Checked any earlier, limits not
        // yet read could still show -1 and raise a false notice.
        if (i + 1 == kCheckedLimits) {
            bool unset = false;
            // All twelve are gathered into one flag, so several unset limits raise a single
            // notice.
            for (size_t k = 0; k < kCheckedLimits; ++k) unset = unset || s.*kIntSettings[k].member == -1;
            if (unset) tal::ErrorMsg(kBadValue, 0);
        } else if (i == kFelynJobLevel) {
            // At this point entry 13 has just been read, so -1 means that neither Lua nor an
            // earlier load supplied it.
            if (s.jobLevelFelyn == -1) tal::ErrorMsg(kBadValue, 0);
            bool felyn = false;
            // Read once, along with the Felyn job level. If the call fails, makeableFelyn keeps
            // its earlier value instead of becoming 0.
            if (CallLuaFunction(m_luaMgr.get(), "GetTableBoolValueForC", "ss>b", "MakeableRace", "Felyn", &felyn))
                s.makeableFelyn = felyn ? 1 : 0;
        }
    }
}
