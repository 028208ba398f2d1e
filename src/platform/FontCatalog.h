#pragma once
// The installed fonts, found through fontconfig, and the table that maps the
// face names the game asks for onto free families that can be installed.
//
// The game names Windows faces ("Gulim", "Arial", "MS Gothic", ...) that
// cannot be shipped. Each face name stands for a free family:
//   Korean faces    -> "Noto Sans CJK KR"   (Debian: fonts-noto-cjk)
//   Japanese faces  -> "Noto Sans CJK JP"
//   Chinese faces   -> "Noto Sans CJK SC" / "Noto Sans CJK TC"
//   Arial           -> "Liberation Sans"    (Debian: fonts-liberation2), whose
//                      letters are as wide and as high as Arial's
//   other Latin     -> "DejaVu Sans"        (Debian: fonts-dejavu-core)
// The native names (Gulim in Hangul, ...) stand for the English ones
// ("Gulim"), so one pair moves both. The environment variable TAL_FONT_MAP
// overrides or extends the table, "Face=Family" pairs separated by ';', e.g.
//   TAL_FONT_MAP='Gulim=UnDotum;Tahoma=DejaVu Sans Condensed'
// Face names are UTF-8 and compared without regard to ASCII case.
#include <string>

namespace tal::platform {

struct FontFile {
    std::string path;
    int index = 0;       // face within a collection file
    std::string family;  // the family the file belongs to
};

// The family a face name stands for (following names that stand for other
// names), or "" when the table has none.
std::string FontSubstitute(const std::string& face);
// Adds or replaces one pair of the table (after TAL_FONT_MAP was read).
void SetFontSubstitute(const std::string& face, const std::string& family);
// Adds or replaces the pairs of a text in TAL_FONT_MAP's form; pieces
// without a face or a family are passed over.
void ReadFontSubstitutes(const std::string& pairs);

// True when an installed family has this name.
bool HasFontFamily(const std::string& family);

// The best file of an installed family for the weight and slant. False when
// the family is not installed (nothing else is substituted for it).
bool FindFontFile(const std::string& family, int weight, bool italic, FontFile& out);

// The system's default face for a Windows character set (its language
// decides: 129 Korean, 128 Japanese, 222 Thai, ...).
bool FindDefaultFontFile(int charset, int weight, bool italic, FontFile& out);

// The closest file to the weight and slant whose face has a glyph for the
// character. False when no installed font covers it.
bool FindFontFileForChar(char32_t ch, int weight, bool italic, FontFile& out);

// A face or family name with 'A'..'Z' lowered: how the tables compare names.
std::string FontNameKey(std::string name);

}  // namespace tal::platform
