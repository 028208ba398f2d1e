// "MapInfoTable.scp": up to 30 rows of 27 numbers, row after row, with C and
// C++ comments; line ends do not end rows.
#include "gamestate/CGameState.h"

#include "foundation/UserNotice.h"
#include "gamestate/GameStateHost.h"
#include "resource/CFile.h"
#include "script/ItemTableText.h"

namespace {

constexpr int kMaxRows = 30;
constexpr int kColumns = 27;
constexpr size_t kValueLength = 15;

}  // namespace

void CGameState::LoadMapInfoTableScp() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    CFile file;
    if (!file.Open("MapInfoTable.scp", 0)) {
        if (host.GetServiceType() == 0)
            tal::ErrorMsg("Load MapInfoTable Failed!", 0);
        else
            host.ClearMapProperties();
        return;
    }
    const char* p = reinterpret_cast<const char*>(file.Data());
    const char* const end = p + file.Size();
    int row = 0;
    int column = 0;
    while (row < kMaxRows && p < end) {
        const char c = *p++;
        if (c == ' ' || c == '\t') continue;
        if (c == '\r') {
            if (p < end) ++p;
            continue;
        }
        if (c == '/') {
            if (p < end && *p == '/') {
                while (p < end && *p++ != '\n') {}
            } else if (p < end && *p == '*') {
                ++p;
                // To the '*' of the closing "*/"; its '/' is then skipped alone.
                while (p < end && !(*p == '*' && p + 1 < end && p[1] == '/')) ++p;
                if (p < end) ++p;
            }
            continue;
        }
        // A value runs to a blank, a tab or a carriage return; what does not
        // fit the 15-character value is dropped.
        std::string value(1, c);
        while (p < end && *p != ' ' && *p != '\t' && *p != '\r') {
            if (value.size() < kValueLength) value += *p;
            ++p;
        }
        if (p < end && *p == '\r') {
            ++p;
            if (p < end) ++p;
        } else if (p < end) {
            ++p;
        }
        host.SetMapProperty(row, column, DecimalValue(value.c_str()));
        if (++column == kColumns) {
            ++row;
            column = 0;
        }
    }
}
