/*
 * Unpacks a guild emblem into memory and lets the CGifRes member decode it. Load first asks the
 * shared EmblemRecords, and a name marked bad there turns blank without its file being opened.
 * Once the file is open the result is true, as unreadable content is marked bad and replaced by a
 * blank.
 */
#include "resource/CEmblemRes.h"

#include "foundation/Log.h"
#include "resource/CFile.h"
#include "resource/EmblemRecords.h"

#include <zlib.h>

#include <memory>

CRes* CEmblemRes::Clone() { return new CEmblemRes(); }

bool CEmblemRes::Load(const char* path) {
    if (!path) return false;
    tal::EmblemRecords& records = tal::EmblemRecords::Get();
    if (records.IsBad(path)) {
        image.CreateBlank(kSide, kSide);
        return true;
    }
    CFile file;
    // The name is not marked bad here, so a later Load tries the file again.
    if (!file.Open(path, 0, true, false)) return false;

    // The unpacked emblem may be a fifth larger than the server's emblem
    // size; zlib refuses anything longer, which also stops packed bombs.
    const auto capacity = static_cast<uLongf>(static_cast<double>(records.emblemSize) * 1.2);
    auto buffer = std::make_unique<Bytef[]>(capacity);
    uLongf length = capacity;
    const int unpacked = uncompress(buffer.get(), &length, file.Data(), file.Size());
    // LoadByExt knows a GIF by its content; the made-up .bmp name serves everything else.
    const char* why = nullptr;
    if (unpacked != Z_OK)
        why = unpacked == Z_BUF_ERROR ? "unpacks beyond the emblem size or is cut short" : "not a zlib stream";
    else if (!image.LoadByExt("_emblem.bmp", buffer.get(), length, true))
        why = image.LastError() ? image.LastError() : "not a 24 x 24 GIF or BMP";
    if (why) {
        tal::Logf("Emblem %s unreadable (%s): shown blank", path, why);
        records.MarkBad(path);
        image.CreateBlank(kSide, kSide);
    }
    file.Close();
    return true;
}
