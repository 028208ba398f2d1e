/*
 * Answers font questions in two separate steps: a table of substitute names, and Fontconfig
 * lookups that turn a family, a character set or a character into a font file. The lookups do not
 * consult the table themselves, so a caller that wants a substitute asks FontSubstitute first.
 * Both the table and the Fontconfig configuration live in one shared catalog, and each public
 * function that uses it holds its lock throughout. Table keys and family comparisons go through
 * FontNameKey, which makes them ignore ASCII case.
 */
#include "platform/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace tal::platform {
namespace {

// Faces as the game names them (UTF-8) and what each stands for. Native
// names stand for the English name, so that overriding the English name
// moves both.
const char* const kDefaultSubstitutes[][2] = {
    {"\xEA\xB5\xB4\xEB\xA6\xBC", "Gulim"},
    {"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", "MS Gothic"},
    {"\xE5\xAE\x8B\xE4\xBD\x93", "SimSun"},
    {"\xE7\xB4\xB0\xE6\x98\x8E\xE9\xAB\x94", "MingLiU"},
    {"Gulim", "Noto Sans CJK KR"},
    {"MS Gothic", "Noto Sans CJK JP"},
    {"SimSun", "Noto Sans CJK SC"},
    {"MingLiU", "Noto Sans CJK TC"},
    {"Arial", "Liberation Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
};

// Names that stand for names are followed this many steps at most.
constexpr int kMaxSubstituteSteps = 4;

// Shared state behind the public functions. The mutex is not recursive, so code that already holds
// it must not call a public function that locks it again.
struct Catalog {
    std::mutex lock;
    FcConfig* config = nullptr;
    std::map<std::string, std::string> substitutes;  // lowered face -> family

    // The environment's pairs are read after the defaults so that they replace entries with the
    // same key. If Fontconfig fails to load, config stays null: file lookups then return false,
    // while name substitution still works.
    Catalog() {
        config = FcInitLoadConfigAndFonts();
        for (const auto& pair : kDefaultSubstitutes) substitutes[FontNameKey(pair[0])] = pair[1];
        if (const char* map = std::getenv("TAL_FONT_MAP")) ReadPairs(map);
    }
    ~Catalog() {
        if (config) FcConfigDestroy(config);
    }

    // Parses "face=family" pairs separated by semicolons. It takes no lock itself, so callers
    // outside the constructor must hold it. Pairs with an empty side or no equals sign are
    // skipped: "Arial=Foo;Tahoma=;=Bar" sets just Arial. Spaces are kept as part of the names.
    void ReadPairs(const std::string& text) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(';', start);
            if (end == std::string::npos) end = text.size();
            std::string pair = text.substr(start, end - start);
            size_t eq = pair.find('=');
            if (eq != std::string::npos && eq > 0 && eq + 1 < pair.size())
                substitutes[FontNameKey(pair.substr(0, eq))] = pair.substr(eq + 1);
            // When no semicolon is left, end is the text's size, so start passes it and the loop
            // stops.
            start = end + 1;
        }
    }
};

// Built on first use, which is when the environment variable is read; the language makes this
// initialisation safe between threads.
Catalog& TheCatalog() {
    static Catalog catalog;
    return catalog;
}

// Fontconfig's language tag for a Windows character set; "" for none.
const char* CharsetLanguage(int charset) {
    switch (charset) {
        case 0: return "en";
        case 128: return "ja";
        case 129: case 130: return "ko";
        case 134: return "zh-cn";
        case 136: return "zh-tw";
        case 161: return "el";
        case 162: return "tr";
        case 163: return "vi";
        case 177: return "he";
        case 178: return "ar";
        case 186: return "lt";
        case 204: return "ru";
        case 222: return "th";
        case 238: return "pl";
        default: return "";
    }
}

// Weights are reduced to two: 599 asks for regular, 600 for bold. The caller owns the returned
// pattern and must destroy it.
FcPattern* MakePattern(int weight, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

// The strings belong to the pattern, so they are copied into out before the caller destroys it.
// Only the file name is required; a missing index becomes 0 and a missing family an empty string.
bool ReadMatch(FcPattern* match, FontFile& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    out.path = reinterpret_cast<const char*>(file);
    int index = 0;
    out.index = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    FcChar8* family = nullptr;
    out.family = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family
                     ? reinterpret_cast<const char*>(family)
                     : "";
    return true;
}

// True when one of the match's family names is `family` (ASCII case ignored).
bool MatchHasFamily(FcPattern* match, const std::string& family) {
    // A font can carry several family names, for instance in different languages, so all of them
    // are compared.
    std::string wanted = FontNameKey(family);
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        if (FontNameKey(reinterpret_cast<const char*>(name)) == wanted) return true;
    }
    return false;
}

// Fontconfig returns its nearest font even when the wanted family is not installed. A caller that
// needs that very family passes requiredFamily, and a different font then counts as a failure with
// out left unchanged. The pattern is modified here but stays the caller's to destroy.
bool MatchPattern(Catalog& catalog, FcPattern* pattern, FontFile& out, const std::string* requiredFamily) {
    FcConfigSubstitute(catalog.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(catalog.config, pattern, &result);
    bool ok = match && (!requiredFamily || MatchHasFamily(match, *requiredFamily)) && ReadMatch(match, out);
    // Reports the name that was asked for, which may differ in case or language from the match's
    // first family name.
    if (ok && requiredFamily) out.family = *requiredFamily;
    if (match) FcPatternDestroy(match);
    return ok;
}

}  // namespace

std::string FontSubstitute(const std::string& face) {
    Catalog& catalog = TheCatalog();
    std::lock_guard<std::mutex> hold(catalog.lock);
    std::string name;
    // Follows the chain until a name has no entry: "MS Gothic" gives "Noto Sans CJK JP", whose own
    // lookup misses. The step limit ends loops such as A=B;B=A. A face without an entry gives an
    // empty string.
    for (int step = 0; step < kMaxSubstituteSteps; ++step) {
        auto it = catalog.substitutes.find(FontNameKey(step == 0 ? face : name));
        if (it == catalog.substitutes.end()) break;
        name = it->second;
    }
    return name;
}

void SetFontSubstitute(const std::string& face, const std::string& family) {
    Catalog& catalog = TheCatalog();
    std::lock_guard<std::mutex> hold(catalog.lock);
    catalog.substitutes[FontNameKey(face)] = family;
}

void ReadFontSubstitutes(const std::string& pairs) {
    Catalog& catalog = TheCatalog();
    std::lock_guard<std::mutex> hold(catalog.lock);
    catalog.ReadPairs(pairs);
}

bool HasFontFamily(const std::string& family) {
    if (family.empty()) return false;
    Catalog& catalog = TheCatalog();
    std::lock_guard<std::mutex> hold(catalog.lock);
    if (!catalog.config) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The argument list ends with a null that must be a real pointer, because the function is
    // variadic.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    // Listing, unlike matching, returns just the fonts that fit the pattern, so no nearest font
    // can pass for the family.
    FcFontSet* set = FcFontList(catalog.config, pattern, objects);
    bool found = set && set->nfont > 0;
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

bool FindFontFile(const std::string& family, int weight, bool italic, FontFile& out) {
    if (family.empty()) return false;
    Catalog& catalog = TheCatalog();
    std::lock_guard<std::mutex> hold(catalog.lock);
    if (!catalog.config) return false;
    FcPattern* pattern = MakePattern(weight, italic);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    bool ok = MatchPattern(catalog, pattern, out, &family);
    FcPatternDestroy(pattern);
    return ok;
}

// Takes whatever font matches best, since no family is required; the language only steers the
// choice and is left out for an unlisted character set.
bool FindDefaultFontFile(int charset, int weight, bool italic, FontFile& out) {
    Catalog& catalog = TheCatalog();
    std::lock_guard<std::mutex> hold(catalog.lock);
    if (!catalog.config) return false;
    FcPattern* pattern = MakePattern(weight, italic);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    const char* language = CharsetLanguage(charset);
    if (*language) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    bool ok = MatchPattern(catalog, pattern, out, nullptr);
    FcPatternDestroy(pattern);
    return ok;
}

bool FindFontFileForChar(char32_t ch, int weight, bool italic, FontFile& out) {
    Catalog& catalog = TheCatalog();
    std::lock_guard<std::mutex> hold(catalog.lock);
    if (!catalog.config) return false;
    FcPattern* pattern = MakePattern(weight, italic);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, static_cast<FcChar32>(ch));
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    // The pattern holds its own reference to the set, so ours can be released now.
    FcCharSetDestroy(chars);
    FcConfigSubstitute(catalog.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    // The best match by family may lack the character: walk the sorted list
    // for the first font that has it.
    FcResult result = FcResultNoMatch;
    // FcFalse keeps the full list; trimming would drop fonts that add no characters beyond those
    // before them.
    FcFontSet* sorted = FcFontSort(catalog.config, pattern, FcFalse, nullptr, &result);
    bool found = false;
    for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch) continue;
        if (!FcCharSetHasChar(has, static_cast<FcChar32>(ch))) continue;
        // Combines the request with the chosen font in a new pattern, which has to be destroyed
        // here. If it names no file, the walk goes on to the next font.
        FcPattern* font = FcFontRenderPrepare(catalog.config, pattern, sorted->fonts[i]);
        if (font) {
            found = ReadMatch(font, out);
            FcPatternDestroy(font);
        }
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return found;
}

std::string FontNameKey(std::string name) {
    // Bytes of multi-byte UTF-8 characters lie outside A to Z, so non-ASCII names pass through
    // unchanged.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

}  // namespace tal::platform
