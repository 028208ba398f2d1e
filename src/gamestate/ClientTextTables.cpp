// The loaders of the client text tables.
#include "gamestate/CGameState.h"

#include "resource/CFile.h"
#include "script/CMapInfoMgr.h"
#include "script/ItemTableText.h"

#include <algorithm>
#include <cstring>

namespace {

// A world map has a few dozen groups; a count beyond this is a broken file.
constexpr int32_t kMaxWorldGroups = 1024;

// Sorts by the text `key` returns, in byte order, so "Z" stands before "a". The sort is stable:
// rows of the same name keep their file order, and a lower-bound search meets the earliest of them
// first.
template <typename T, typename Key>
void SortByName(std::vector<T>& table, Key key) {
    std::stable_sort(table.begin(), table.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
}

// The whole data file, or false.
bool ReadDataFile(const char* name, std::string& out) {
    CFile file;
    if (!file.Open(name, 0)) return false;
    // Copies the bytes out, because `file` and its data go away when the function returns.
    out.assign(reinterpret_cast<const char*>(file.Data()), file.Size());
    return true;
}

// Hands each '#'-ended field to `onField`; a line end starts a new field.
// `onMark` sees each '@' and answers whether it ended the field there.
template <typename OnField, typename OnMark>
void ScanFields(const std::string& text, OnField onField, OnMark onMark) {
    // fieldStart is the first character after the last separator, so text between the last '#' and
    // the line end is dropped: "a#b#rest", a line end and "c#" give a, b and c. An '@' that
    // `onMark` declines stays part of its field.
    size_t fieldStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            fieldStart = i + 1;
        } else if (c == '#') {
            onField(text.substr(fieldStart, i - fieldStart));
            fieldStart = i + 1;
        } else if (c == '@' && onMark()) {
            fieldStart = i + 1;
        }
    }
}

// One record per line: the name, then `count` values, each ended by '#'. Only
// the last value closes a record, so a short line runs on into the next.
bool LoadParamTable(const char* fileName, size_t count, std::vector<MapParamRecord>& table) {
    // Cleared before the read, so a file that cannot be opened leaves no rows of an earlier load.
    table.clear();
    std::string text;
    if (!ReadDataFile(fileName, text)) return false;
    MapParamRecord record;
    ScanFields(
        text,
        [&](std::string field) {
            // An empty name means the record still waits for one, so empty fields are passed over
            // until one holds text. With a count of 4, "map#1#2#3#4#" closes on the "4"; a record
            // still short at the end of the text is dropped.
            if (record.name.empty()) {
                record.name = std::move(field);
                return;
            }
            record.values.push_back(std::move(field));
            if (record.values.size() == count) {
                table.push_back(std::move(record));
                // The move leaves the old record's contents unspecified; a fresh one makes the
                // name test start over.
                record = MapParamRecord{};
            }
        },
        [] { return false; });
    SortByName(table, [](const MapParamRecord& r) -> const std::string& { return r.name; });
    return true;
}

// A table of one name per field, kept sorted for binary search.
bool LoadSortedNames(CCommonObject& reader, const char* fileName, std::vector<std::string>& table) {
    table.clear();
    std::vector<const char*> fields;
    const bool read = reader.ReadLines(fields, fileName, 0);
    // Makes a string of the table's own from each field, so the table does not depend on the
    // reader's pointers.
    table.assign(fields.begin(), fields.end());
    std::stable_sort(table.begin(), table.end());
    return read;
}

}  // namespace

bool CGameState::LoadMp3NameTable() {
    auto& table = m_clientTables.mp3NameTable;
    table.clear();
    std::vector<const char*> fields;
    const bool read = m_textReader.ReadLines(fields, "mp3NameTable.txt", 0);
    // Fields pair up as map name and music file. The bound i + 1 leaves out a last field without a
    // partner (5 fields give 2 rows) and also holds for no fields at all, where size() - 1 would
    // wrap round.
    for (size_t i = 0; i + 1 < fields.size(); i += 2) table.emplace_back(fields[i], fields[i + 1]);
    SortByName(table, [](const auto& row) -> const std::string& { return row.first; });
    return read;
}

bool CGameState::LoadIndoorRswTable() {
    return LoadSortedNames(m_textReader, "indoorRswTable.txt", m_clientTables.indoorRswTable);
}

bool CGameState::LoadViewPointTable() {
    return LoadParamTable("ViewPointTable.txt", 9, m_clientTables.viewPointTable);
}

bool CGameState::LoadFogTable() { return LoadParamTable("fogParameterTable.txt", 4, m_clientTables.fogParameterTable); }

bool CGameState::LoadMapNameTable() {
    std::vector<const char*> fields;
    const bool read = m_textReader.ReadLines(fields, "mapNameTable.txt", 0);
    CMapInfoMgr* mapInfo = CMapInfoMgr::GetInstance();
    // Without a manager the names have nowhere to go, but the answer still tells how the read
    // went.
    if (!mapInfo) return read;
    for (size_t i = 0; i + 1 < fields.size(); i += 2) mapInfo->SetDisplayName(fields[i], fields[i + 1], false);
    return read;
}

bool CGameState::LoadBuyingStoreItemList() {
    auto& list = m_clientTables.buyingStoreItemList;
    list.clear();
    list.reserve(512);
    std::vector<const char*> fields;
    const bool read = m_textReader.ReadLines(fields, "BuyingStoreItemList.txt", 0);
    // Duplicates stay and nothing is sorted, so a binary search does not work on this list.
    for (const char* field : fields) list.push_back(DecimalValue(field));
    return read;
}

bool CGameState::LoadExceptionMinimapTable() {
    return LoadSortedNames(m_textReader, "ExceptionMinimapNameTable.txt", m_clientTables.exceptionMinimapNames);
}

bool CGameState::LoadMapObjLightTable() {
    auto& table = m_clientTables.mapObjLightTable;
    table.clear();
    std::vector<const char*> fields;
    const bool read = m_textReader.ReadLines(fields, "mapObjLightTable.txt", 0);
    // Only the exact lower-case text "off" gives 0; "OFF" or "on" gives 1.
    for (size_t i = 0; i + 1 < fields.size(); i += 2)
        table.emplace_back(fields[i], std::strcmp(fields[i + 1], "off") == 0 ? 0 : 1);
    SortByName(table, [](const auto& row) -> const std::string& { return row.first; });
    return read;
}

// A line of six '#'-ended fields: group, map name, left, top, right, bottom;
// a line with the group count ended by '@' comes first. Each group's
// bounding rectangle grows with its entries.
bool CGameState::LoadMapPosTable() {
    ClientTables& t = m_clientTables;
    // worldCount is not reset here; the caller sets it to -1 first. With an earlier count left in
    // it, the '@' line would be skipped and the group maps cleared here would stay empty.
    t.worldMapPosTables.clear();
    t.mapPosTable.clear();
    t.worldRects.clear();
    std::string text;
    if (!ReadDataFile("mapPosTable.txt", text)) return false;

    std::string group;
    std::string name;
    std::vector<std::string> values;
    int32_t currentGroup = 0;
    bool haveRect = false;
    MapPosRecord rect;
    size_t fieldStart = 0;
    auto storeRect = [&] {
        rect.valid = 1;
        t.worldRects[currentGroup] = rect;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            fieldStart = i + 1;
        } else if (c == '@') {
            if (t.worldCount != -1) continue;
            // worldCount keeps the number as read; only the array size is held to the range: a
            // count of 5000 makes 1024 maps, a negative one makes none.
            t.worldCount = DecimalValue(text.substr(fieldStart, i - fieldStart).c_str());
            // A broken count must not size the group array beyond reason.
            t.worldMapPosTables.resize(size_t(std::clamp(t.worldCount, 0, kMaxWorldGroups)));
        } else if (c == '#') {
            std::string field = text.substr(fieldStart, i - fieldStart);
            fieldStart = i + 1;
            // Which of group, name and values is still unfilled tells what the next field is. Line
            // ends do not clear them, so an entry cut short takes its remaining fields from the
            // next line.
            if (group.empty()) {
                group = std::move(field);
                const int32_t g = DecimalValue(group.c_str());
                // A new group number closes the running rectangle, which is stored under the old
                // number before currentGroup moves on. storeRect overwrites, so the entries of one
                // group have to stand together in the file.
                if (g != currentGroup && haveRect) {
                    storeRect();
                    haveRect = false;
                    currentGroup = g;
                }
            } else if (name.empty()) {
                name = std::move(field);
            } else {
                values.push_back(std::move(field));
                if (values.size() < 4) continue;
                MapPosRecord pos;
                pos.left = DecimalValue(values[0].c_str());
                pos.top = DecimalValue(values[1].c_str());
                pos.right = DecimalValue(values[2].c_str());
                pos.bottom = DecimalValue(values[3].c_str());
                pos.valid = 1;
                // An entry of a group the count line did not announce has no
                // group map; it is still known by name.
                if (currentGroup >= 0 && size_t(currentGroup) < t.worldMapPosTables.size())
                    t.worldMapPosTables[size_t(currentGroup)][name] = pos;
                // A map name listed twice keeps its last record here.
                t.mapPosTable[name] = pos;
                // The first entry is the starting rectangle; growing from a zeroed one would pull
                // left and top down to 0. Entries (10, 20, 50, 60) and (5, 30, 40, 90) give (5,
                // 20, 50, 90).
                if (!haveRect) {
                    rect = pos;
                    haveRect = true;
                } else {
                    rect.right = std::max(rect.right, pos.right);
                    rect.bottom = std::max(rect.bottom, pos.bottom);
                    rect.left = std::min(rect.left, pos.left);
                    rect.top = std::min(rect.top, pos.top);
                }
                group.clear();
                name.clear();
                values.clear();
            }
        }
    }
    // No later group closes the last rectangle, so it is stored here; a file without entries
    // stores none.
    if (haveRect) storeRect();
    return true;
}

// The top 17 pixels stay free: vertical values are scaled to the remaining height and then moved
// down by 17. At 640 x 529 both factors are 0.5, so left 101 becomes 51 and top 100 becomes 50 +
// 17 = 67. Records change in place, so a second call without a reload would scale them again; the
// by-name mapPosTable is not touched.
bool CGameState::ScaleMapPosTable(int screenWidth, int screenHeight) {
    const float sx = float(screenWidth) / 1280.0f;
    const float sy = float(screenHeight - 17) / 1024.0f;
    auto scale = [&](MapPosRecord& r) {
        r.left = int32_t(float(r.left) * sx + 0.5f);
        r.right = int32_t(float(r.right) * sx + 0.5f);
        r.top = int32_t(float(r.top) * sy + 0.5f) + 17;
        r.bottom = int32_t(float(r.bottom) * sy + 0.5f) + 17;
    };
    for (auto& group : m_clientTables.worldMapPosTables)
        for (auto& [name, record] : group) scale(record);
    for (auto& [group, record] : m_clientTables.worldRects) scale(record);
    return true;
}

bool CGameState::LoadIdListFile(std::vector<IdListRecord>& out, const std::string& fileName) {
    out.clear();
    std::string text;
    if (!ReadDataFile(fileName.c_str(), text)) return false;
    IdListRecord record;
    bool haveName = false;
    ScanFields(
        text,
        [&](std::string field) {
            // A flag, not an empty name, marks the start of a record, so an empty first field
            // counts as the name.
            if (!haveName) {
                record.name = std::move(field);
                haveName = true;
            } else {
                record.ids.push_back(DecimalValue(field.c_str()));
            }
        },
        [&] {
            // The '@' closes the record: "a#501#502#@" gives the name a with ids 501 and 502.
            // Digits before the '@' without their own '#' are not taken, nor is a last record that
            // lacks its '@'.
            out.push_back(std::move(record));
            record = IdListRecord{};
            haveName = false;
            return true;
        });
    SortByName(out, [](const IdListRecord& r) -> const std::string& { return r.name; });
    return true;
}
