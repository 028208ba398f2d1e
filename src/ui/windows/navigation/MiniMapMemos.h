#pragma once
// The mini map's memo file: one text file per map under the client's
// folder, one note a line as "x\ty\ttext\r\n" (the memo mark's corner in the
// mini map window and the note). The mini map shows at most 20 notes; the
// file may hold more, and every stored note survives the deletion of another.
#include <string>
#include <vector>

namespace tal::minimap {

inline constexpr int kMaxShownMemos = 20;
inline constexpr int kMaxMemoLinesRead = 39;
inline constexpr size_t kMaxMemoLineBytes = 1023;
// A note's text grows word by word until it passes this many bytes.
inline constexpr size_t kMemoTextSoftLimit = 30;

struct MemoNote {
    int x = 0;
    int y = 0;
    std::string text;  // begins with a space, words separated by single spaces
    int line = 0;      // the file line (from 0) the note was read from
};

// "<folder>\Memo\$$<map>.txt"; empty for a map name that could leave the
// memo folder (separators, "..", a drive) or that is empty or absurdly long.
std::string MemoFilePath(const std::string& folder, const std::string& mapName);

// The notes the mini map shows, read from the file's bytes: at most 39 lines
// and 20 notes; a position outside (0, maxX] x (0, maxY] ends the reading.
std::vector<MemoNote> ParseMemoNotes(const std::string& bytes, int maxX, int maxY);
// ParseMemoNotes over the file; false (no notes) when it cannot be read.
bool ReadMemoFile(const std::string& path, int maxX, int maxY, std::vector<MemoNote>& notes);

// One line "x\ty\ttext\r\n"; line breaks inside the text become spaces so
// the note stays one line.
std::string FormatMemoLine(int x, int y, const std::string& text);
// Appends a note; creates the memo folder when it is missing.
bool AppendMemoNote(const std::string& path, int x, int y, const std::string& text);
// Removes the note read from file line `note.line`, keeping every other line
// byte for byte; the file is replaced through a temporary file and a rename.
// False, file untouched, when the file cannot be read or written or when
// that line no longer holds the note's position.
bool DeleteMemoNote(const std::string& path, const MemoNote& note);

}  // namespace tal::minimap
