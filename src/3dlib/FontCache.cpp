/*
 * Makes fonts by face number and keeps them for reuse. GetFont searches a sorted vector of entries
 * and, on a miss, fills a new entry from an embedded face, the private font file or the system
 * face table. The entry is stored even when its font is null, so a failed request is answered from
 * the cache afterwards. Entries own their fonts, and the cache's destructor takes the private
 * files away again.
 */
#include "3dlib/FontCache.h"

#include "foundation/Log.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <set>
#include <tuple>

// Indexed by face number in step with kFaceCharsets: GetFaceName decodes the native bytes with the
// charset at the same index, so a change to one table needs the matching change in the other.
const FaceName kFaceNames[kSystemFaceCount] = {
    {"\xB1\xBC\xB8\xB2", "Gulim"},                                          // code page 949
    {"Arial", "Arial"},
    {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", "MS Gothic"},  // code page 932
    {"\xCB\xCE\xCC\xE5", "SimSun"},                                         // code page 936
    {"\xB2\xD3\xA9\xFA\xC5\xE9", "MingLiU"},                                // code page 950
    {"Tahoma", "Tahoma"},
    {"Arial", "Arial"},
    {"Verdana", "Verdana"},
    {"Verdana", "Verdana"},
    {"Arial", "Arial"},
    {"Arial", "Arial"},
    {"Tahoma", "Tahoma"},
};

const int32_t kFaceCharsets[kCharsetTableSize] = {129, 0, 128, 134, 136, 222, 162, 0, 0, 204, 163, 178};

const char* const kEmbeddedFaceNames[kEmbeddedFaceCount] = {
    "RixSquirrel_10.eot", "RixLoveangel_10.eot", "RixNHCgogo_10.eot", "RixDiary_10.eot", "RixMiniHeart_10.eot",
    "RixFreshman_10.eot", "RixKid_10.eot",       "RixMagic_10.eot",   "RixJJangu_10.eot",
};

namespace {

bool IsEmbeddedFace(int face) { return face >= kFirstEmbeddedFace && face < kFirstEmbeddedFace + kEmbeddedFaceCount; }

tal::platform::FontSpec Spec(const std::string& name, int height, int charset, bool bold, bool italic) {
    tal::platform::FontSpec spec;
    spec.face = name;
    spec.height = height;
    spec.weight = bold ? 700 : 400;
    spec.italic = italic;
    spec.charset = charset & 0xFF;
    return spec;
}

}  // namespace

// A face outside the table, such as 29 when its file could not be added, gives an empty name.
std::string FontEntry::GetFaceName() const {
    if (face < 0 || face >= kSystemFaceCount) return {};
    const FaceName& names = kFaceNames[face];
    std::string native = tal::platform::ToUtf8(tal::platform::CharsetToCodePage(kFaceCharsets[face]), names.native);
    if (tal::platform::IsFontFaceAvailable(native)) return native;
    if (tal::platform::IsFontFaceAvailable(names.english)) return names.english;
    return {};
}

bool FontEntry::CreateFromTable() {
    std::string name = GetFaceName();
    if (name.empty() && face >= 0 && face < kSystemFaceCount) {
        // Remembers the faces already reported, so that asking for other sizes of a missing face
        // does not repeat the message.
        static std::set<int> reported;
        if (reported.insert(face).second)
            tal::Logf("Font face %d (\"%s\") is not installed; the default face is used", face,
                      kFaceNames[face].english);
    }
    // The charset is the one the caller asked for, not the table's, which serves only to decode
    // the name.
    font = tal::platform::CreateFont(Spec(name, size, charset, bold != 0, italic != 0));
    return font != nullptr;
}

bool FontEntry::CreateFromPrivateFile() {
    const char* path = bold ? kPrivateFaceBoldFile : kPrivateFaceRegularFile;
    // The count is kept in the entry because RemovePrivateFont acts only on entries that added
    // faces.
    addedCount = tal::platform::AddPrivateFontFile(path);
    if (addedCount <= 0) return false;
    font = tal::platform::CreateFont(Spec(GetPrivateFontFamilyName(path), -size, charset, bold != 0, italic != 0));
    return true;
}

// The file is chosen by bold again, so bold must not change after CreateFromPrivateFile. Zeroing
// the count makes a second call harmless.
void FontEntry::RemovePrivateFont() {
    if (addedCount > 0) tal::platform::RemovePrivateFontFile(bold ? kPrivateFaceBoldFile : kPrivateFaceRegularFile);
    addedCount = 0;
}

FontCache& FontCache::Instance() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    // The rasteriser's notices (missing faces) belong in the client's log.
    tal::platform::SetTextLogSink(&tal::LogLine);
}

FontCache::~FontCache() {
    for (FontEntry& entry : entries_) entry.RemovePrivateFont();
}

tal::platform::Font* FontCache::GetFont(int face, int size, int charset, bool bold, bool italic) {
    auto byKey = [](const FontEntry& e, const std::tuple<int, int, int>& key) {
        return std::tie(e.face, e.size, e.charset) < key;
    };
    auto key = std::make_tuple(face, size, charset);
    // Finds the first entry with this face, size and charset. Bold and italic are not part of the
    // sort key, so up to four variants lie side by side and the loop below tells them apart.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key, byKey);
    for (; it != entries_.end() && std::tie(it->face, it->size, it->charset) == key; ++it) {
        if (it->bold == bold && it->italic == italic) return it->font.get();
    }

    FontEntry entry;
    entry.face = face;
    entry.size = size;
    entry.charset = charset;
    entry.bold = bold;
    entry.italic = italic;
    // Embedded faces ignore the requested size and style, so sizes 12 and 16 give two entries with
    // fonts made alike. The private face falls back to the table when its file adds nothing.
    if (IsEmbeddedFace(face)) {
        entry.font = CreateEmbeddedFaceFont(face);
    } else if (face != kPrivateFace || !entry.CreateFromPrivateFile()) {
        entry.CreateFromTable();
    }
    // `it` is past every entry of the same key: the new one goes there.
    return entries_.insert(it, std::move(entry))->font.get();
}

std::string GetPrivateFontFamilyName(const std::string& path) {
    std::string name = tal::platform::GetFontFamilyName(path);
    if (name.size() > 31) name.resize(31);
    return name;
}

std::unique_ptr<tal::platform::Font> CreateEmbeddedFaceFont(int face) {
    // The check also guards the table index below: face 23 reads entry 3.
    if (!IsEmbeddedFace(face)) return nullptr;
    // Whatever size was asked for, these faces are 13 pixels high.
    return tal::platform::CreateFont(Spec(kEmbeddedFaceNames[face - kFirstEmbeddedFace], -13, 1, false, false));
}
