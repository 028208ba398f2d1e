/*
 * Converts entry-queue records to and from a flat record file: a count, then fixed-size records
 * whose fields follow one another without tags. Reading and writing must therefore name the same
 * fields in the same order and widths. Loading reads the whole file, fills the caller's map and
 * reports a missing or shortened file in a message box; records read before the cut stay in the
 * map.
 */
#include "spreadsheet/EntryQueueBex.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "platform/Fs.h"
#include "platform/MessageBox.h"
#include "spreadsheet/TableText.h"

namespace tal {
namespace {

constexpr size_t kBexText = EntryQueueInfo::kTextBytes;

void ReadBexText(ByteReader& in, char (&field)[kBexText]) {
    const uint8_t* bytes = in.Take(kBexText);
    if (bytes) SetEntryQueueText(field, std::string_view(reinterpret_cast<const char*>(bytes), kBexText));
}

void WriteBexText(ByteWriter& out, const char (&field)[kBexText]) { out.Raw(field, kBexText); }

}  // namespace

bool ReadEntryQueueBex(std::span<const uint8_t> bytes, EntryQueueMap& table) {
    ByteReader in(bytes.data(), bytes.size());
    const uint32_t count = in.U32();
    if (!in.Ok()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // A count past the end of the file must not make records of nothing.
        if (!in.Has(kEntryQueueBexRecordBytes)) return false;
        auto record = std::make_unique<EntryQueueInfo>();
        // A record is seven text fields plus 25 bytes: five numbers of four bytes and five of one.
        // The size tested above has to match this sum.
        record->id = in.I32();
        ReadBexText(in, record->name);
        ReadBexText(in, record->displayName);
        record->teamSize = in.I32();
        record->opponentSize = in.I32();
        record->extra1 = in.U8();
        record->extra2 = in.U8();
        record->extra3 = in.U8();
        record->extra4 = in.U8();
        record->levelRule = in.U8();
        record->baseLevel = in.I32();
        record->baseLevelMax = in.I32();
        ReadBexText(in, record->winReward);
        ReadBexText(in, record->drawReward);
        ReadBexText(in, record->lossReward);
        ReadBexText(in, record->objective);
        ReadBexText(in, record->imageFile);
        const uint32_t key = static_cast<uint32_t>(record->id);
        // The first record with an id wins; try_emplace leaves a later one unmoved, and it is
        // freed at the end of the pass. A negative id wraps, so -1 is filed under 4294967295.
        table.try_emplace(key, std::move(record));
    }
    return true;
}

std::vector<uint8_t> WriteEntryQueueBex(std::span<const EntryQueueInfo> records) {
    ByteWriter out;
    out.U32(static_cast<uint32_t>(records.size()));
    for (const EntryQueueInfo& r : records) {
        out.I32(r.id);
        WriteBexText(out, r.name);
        WriteBexText(out, r.displayName);
        out.I32(r.teamSize);
        out.I32(r.opponentSize);
        out.U8(r.extra1);
        out.U8(r.extra2);
        out.U8(r.extra3);
        out.U8(r.extra4);
        out.U8(r.levelRule);
        out.I32(r.baseLevel);
        out.I32(r.baseLevelMax);
        WriteBexText(out, r.winReward);
        WriteBexText(out, r.drawReward);
        WriteBexText(out, r.lossReward);
        WriteBexText(out, r.objective);
        WriteBexText(out, r.imageFile);
    }
    return std::move(out.Bytes());
}

}  // namespace tal

bool LoadEntryQueueBex(EntryQueueMap& table) {
    std::vector<uint8_t> bytes;
    bool read = tal::platform::ReadWholeFile(tal::kEntryQueueBexPath, bytes);
    if (read && !tal::ReadEntryQueueBex(bytes, table)) {
        tal::Logf("%s: cut short; %zu records kept", tal::kEntryQueueBexPath, table.size());
        // Sends a shortened file through the same message box and false result as an unreadable
        // one.
        read = false;
    }
    if (!read) {
        tal::platform::ShowMessageBox("Load Failed", tal::kEntryQueueBexPath,
                                      tal::platform::MB_OK | tal::platform::MB_ICONWARNING);
        return false;
    }
    return true;
}
