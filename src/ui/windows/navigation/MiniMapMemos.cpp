/*
 * Stores one map's notes as lines of a text file and reads them back, appends to them and deletes
 * from them. Nothing is kept in memory between calls: reading turns the file's bytes into notes,
 * and each note remembers the index of its raw line. Deletion reads the file again, splits it with
 * the same splitter so that the index means the same line, and compares the position before
 * rewriting. Both path building and reading stop early on input outside their limits.
 */
#include "ui/windows/navigation/MiniMapMemos.h"

#include "foundation/Log.h"
#include "platform/Fs.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tal::minimap {

namespace {

constexpr size_t kMemoMaxMapNameBytes = 64;
bool IsMemoSeparator(char c) { return c == '\t' || c == ' ' || c == ',' || c == '\r' || c == '\n'; }

// The file's lines as they lie on disk, each with its own line end.
std::vector<std::string_view> MemoRawLines(std::string_view bytes) {
    // The views point into the caller's bytes, so that buffer must outlive them and stay
    // unchanged.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\n', start);
        // One past the line feed, so joining all the views gives the bytes back exactly; a last
        // line without a line feed ends at the end of the data.
        const size_t stop = end == std::string_view::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, stop - start));
        start = stop;
    }
    return lines;
}

std::vector<std::string_view> MemoTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsMemoSeparator(line[i])) ++i;
        const size_t begin = i;
        while (i < line.size() && !IsMemoSeparator(line[i])) ++i;
        // Separators at the end of the line leave begin at the line's end; the test keeps that
        // from adding an empty token.
        if (i > begin) tokens.push_back(line.substr(begin, i - begin));
    }
    return tokens;
}

// The leading decimal number of a token, as the notes were always read:
// text reads as 0; huge values are held at the int's range.
int MemoNumber(std::string_view token) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    int64_t value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        value = value * 10 + (token[i] - '0');
        // Held at 2147483648 after each digit, so the next multiplication by 10 stays far inside
        // 64 bits however long the token is. The cap is one above INT32_MAX so that, negated, it
        // still reaches INT32_MIN.
        if (value > INT32_MAX) value = int64_t{INT32_MAX} + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

bool MemoLineAt(std::string_view line, int& x, int& y) {
    // The same cut as in ParseMemoNotes, so both see the same first two tokens of a line.
    const std::vector<std::string_view> tokens = MemoTokens(line.substr(0, kMaxMemoLineBytes));
    if (tokens.size() < 2) return false;
    x = MemoNumber(tokens[0]);
    y = MemoNumber(tokens[1]);
    return true;
}

std::string MemoFolderOf(const std::string& path) {
    // Without a backslash the folder is empty, and AppendMemoNote then skips creating one.
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string MemoFilePath(const std::string& folder, const std::string& mapName) {
    if (mapName.empty() || mapName.size() > kMemoMaxMapNameBytes) return {};
    for (char c : mapName) {
        const auto byte = static_cast<unsigned char>(c);
        // Compared as unsigned, since bytes from 0x80 up may be negative as char and would then
        // count as control characters.
        if (byte < 0x20 || byte == 0x7F || std::strchr("\\/:*?\"<>|", c)) return {};
    }
    if (mapName.find("..") != std::string::npos) return {};
    const std::string relative = "Memo\\$$" + mapName + ".txt";
    if (!platform::StaysInsideFolder(relative)) return {};
    return (folder.empty() ? std::string(".") : folder) + "\\" + relative;
}

std::vector<MemoNote> ParseMemoNotes(const std::string& bytes, int maxX, int maxY) {
    std::vector<MemoNote> notes;
    const std::vector<std::string_view> lines = MemoRawLines(bytes);
    for (size_t n = 0; n < lines.size() && n < static_cast<size_t>(kMaxMemoLinesRead); ++n) {
        if (notes.size() >= static_cast<size_t>(kMaxShownMemos)) break;
        // A line longer than the reading's buffer is cut; its rest is not a line of its own.
        const std::vector<std::string_view> tokens = MemoTokens(lines[n].substr(0, kMaxMemoLineBytes));
        // A skipped line still counts in n, so it uses up one of the lines read and later notes
        // keep their true file index.
        if (tokens.size() < 2) continue;
        MemoNote note;
        note.x = MemoNumber(tokens[0]);
        note.y = MemoNumber(tokens[1]);
        // Text in place of a number reads as 0, so a line such as "abc 5" ends the reading here;
        // the notes found before it are kept.
        if (note.x <= 0 || note.x > maxX || note.y <= 0 || note.y > maxY) break;
        // The size is tested before a word is added, so words stay whole: a text of 30 bytes still
        // takes one more word.
        for (size_t t = 2; t < tokens.size() && note.text.size() <= kMemoTextSoftLimit; ++t) {
            note.text += ' ';
            note.text.append(tokens[t]);
        }
        note.line = static_cast<int>(n);
        notes.push_back(std::move(note));
    }
    return notes;
}

bool ReadMemoFile(const std::string& path, int maxX, int maxY, std::vector<MemoNote>& notes) {
    notes.clear();
    std::vector<uint8_t> raw;
    if (path.empty() || !platform::ReadWholeFile(path, raw)) return false;
    notes = ParseMemoNotes(std::string(raw.begin(), raw.end()), maxX, maxY);
    return true;
}

std::string FormatMemoLine(int x, int y, const std::string& text) {
    std::string clean = text;
    // A zero byte becomes a space too. Tabs stay, and reading takes them for word separators.
    for (char& c : clean)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return std::to_string(x) + "\t" + std::to_string(y) + "\t" + clean + "\r\n";
}

bool AppendMemoNote(const std::string& path, int x, int y, const std::string& text) {
    if (path.empty()) return false;
    const std::string folder = MemoFolderOf(path);
    if (!folder.empty() && !platform::IsDirectory(folder) && !platform::MakeDirectory(folder)) return false;
    platform::WriteFile file;
    if (!file.OpenForAppend(path)) return false;
    const std::string line = FormatMemoLine(x, y, text);
    const bool written = file.Write(line.data(), line.size());
    file.Close();
    return written;
}

bool DeleteMemoNote(const std::string& path, const MemoNote& note) {
    std::vector<uint8_t> raw;
    if (path.empty() || !platform::ReadWholeFile(path, raw)) return false;
    const std::string bytes(raw.begin(), raw.end());
    const std::vector<std::string_view> lines = MemoRawLines(bytes);
    int x = 0, y = 0;
    // The index is tested before it is used, then the position is parsed again; a line shifted by
    // another change to the file is so kept from being deleted in the note's place.
    if (note.line < 0 || static_cast<size_t>(note.line) >= lines.size() || !MemoLineAt(lines[note.line], x, y) ||
        x != note.x || y != note.y) {
        LogLine("Memo not deleted: the file changed since it was read");
        return false;
    }
    std::string kept;
    kept.reserve(bytes.size());
    // The raw views carry their own line ends, so lines that were never parsed as notes are also
    // copied unchanged.
    for (size_t n = 0; n < lines.size(); ++n)
        if (n != static_cast<size_t>(note.line)) kept.append(lines[n]);
    return platform::WriteFileAtomically(platform::ResolveGamePath(path), kept);
}

}  // namespace tal::minimap
