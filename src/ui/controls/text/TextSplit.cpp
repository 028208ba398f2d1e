/*
 * Cuts text into lines by counting bytes, reads item tokens, and writes lines to a file. Both
 * splitters move a cursor by whole characters and remember the last place where a break is
 * welcome; when the cursor reaches the width they cut there, or at the cursor if the current line
 * has no such place. The extended splitter also moves its limit, so that some bytes take no width.
 * As a last step both repeat the text's first code-page escape on the later lines they added.
 */
#include "ui/controls/text/TextSplit.h"

#include "3dlib/CTextDC.h"
#include "script/ItemInfo.h"
#include "ui/framework/TextStep.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tal {

namespace {

constexpr char kItemToken[] = "^nItemID^";
constexpr int kItemTokenLength = 9;
// Digits of an item id that are read; longer runs still belong to the token.
constexpr int kItemIdDigits = 9;

int Step(const char* text, int at, int end) { return CharLength(text + at, end - at); }

// The start of the character before `at`, walking from a known boundary, so
// that stepping back never lands inside a double-byte character.
int PreviousCharStart(const char* text, int from, int at, int end) {
    // Trail bytes cannot be told apart by looking backwards, so the walk goes forward and keeps
    // the last start before the position.
    int previous = from;
    for (int i = from; i < at;) {
        previous = i;
        i += Step(text, i, end);
    }
    return previous;
}

// In multi-language mode every line after the first is drawn in the code
// page of the text's first escape.
void CarryEscape(const char* text, int end, std::vector<std::string>& lines, size_t firstNew, bool afterColour) {
    const int escape = FindCodePageEscape(text, end);
    // No escape, or one cut off by the end of the text, leaves the lines as they are.
    if (escape >= end || escape + 3 > end) return;
    const std::string code(text + escape, 3);
    // Lines already in the list before this call are not touched, nor is the first new one, which
    // keeps the text's own beginning.
    for (size_t i = firstNew + 1; i < lines.size(); ++i) {
        std::string& line = lines[i];
        const bool colour = afterColour && IsColourCode(line.data(), line.data() + line.size());
        // A colour code stays at the front of its line, so the escape goes in after its seven
        // bytes.
        line.insert(colour ? 7 : 0, code);
    }
}

}  // namespace

void SplitTextToLines(const char* text, std::vector<std::string>& lines, int width) {
    if (!text || !*text) return;
    const int end = static_cast<int>(std::strlen(text));
    const size_t firstNew = lines.size();
    int lineStart = 0, cursor = 0, breakAt = 0;
    while (cursor < end) {
        cursor += Step(text, cursor, end);
        if (cursor < end && text[cursor] == ' ') {
            while (cursor < end && text[cursor] == ' ') ++cursor;
            breakAt = cursor;
        }
        const bool lineFeed = cursor < end && text[cursor] == '\n';
        // With width 5, "aaa bbb ccc" reaches byte 5 with a break at 4 and gives "aaa ", then "bbb
        // " and "ccc". Blanks stay at the end of the line they follow. The cursor is not moved
        // back after such a cut; bytes past it already belong to the next line.
        if (cursor >= lineStart + width || lineFeed) {
            int cut = breakAt;
            if (lineFeed) {
                cut = cursor;
                ++cursor;
            }
            if (cut > lineStart) {
                lines.emplace_back(text + lineStart, static_cast<size_t>(cut - lineStart));
                lineStart = cut;
            } else {
                // The last break lies at or before the line's start, so the line is cut at the
                // cursor, which is a character boundary.
                lines.emplace_back(text + lineStart, static_cast<size_t>(cursor - lineStart));
                lineStart = cursor;
            }
        }
    }
    if (cursor > lineStart) lines.emplace_back(text + lineStart, static_cast<size_t>(cursor - lineStart));
    CarryEscape(text, end, lines, firstNew, false);
}

void SplitTextToLinesEx(const char* text, std::vector<std::string>& lines, int width, bool handleCR) {
    if (!text || !*text) return;
    const int end = static_cast<int>(std::strlen(text));
    const size_t firstNew = lines.size();
    int lineStart = 0, cursor = 0, breakAt = 0;
    // A position in the text, not a length: the line is full when the cursor reaches it.
    int limit = width;
    auto append = [&](int from, int to) { lines.emplace_back(text + from, static_cast<size_t>(to - from)); };
    // Every pass moves the cursor on except a pulled-back group; this bound
    // ends the walk on input the rules below did not foresee.
    long long passes = 4LL * end + 64;
    while (cursor < end && passes-- > 0) {
        if (handleCR && text[cursor] == '\r') {
            // The carriage return and the line feeds after it are dropped. A line is added even
            // when it is empty.
            append(lineStart, cursor);
            ++cursor;
            while (cursor < end && text[cursor] == '\n') ++cursor;
            lineStart = cursor;
            limit = cursor + width;
            continue;
        }
        int tokenLength = 0, itemId = 0;
        if (IsColourCode(text + cursor, text + end)) {
            cursor += 7;
            // The limit moves with the cursor, so the seven bytes cost no width: at the start of a
            // text of width 10 it goes from 10 to 17.
            limit += 7;
            breakAt = cursor;
        } else if (ParseItemIdToken(text + cursor, text + end, tokenLength, itemId)) {
            append(lineStart, cursor);
            limit += tokenLength;
            cursor += tokenLength;
            lineStart = cursor;
            // A token with id 0 still ends the line before it and is removed, but adds no name
            // line.
            if (itemId != 0) {
                ItemInfo item;
                item.Clear();
                item.SetItemId(itemId);
                char name[256] = {};
                item.GetItemName(name, sizeof name);
                lines.emplace_back(name);
            }
        } else {
            cursor += Step(text, cursor, end);
        }
        if (cursor < end && text[cursor] == ' ') {
            while (cursor < end && text[cursor] == ' ') ++cursor;
            breakAt = cursor;
        }
        if (cursor < end && text[cursor] == ']') {
            while (cursor < end && text[cursor] == ']') ++cursor;
            breakAt = cursor;
        }
        while (cursor < end && text[cursor] == '[') {
            const char* close = std::strstr(text + cursor, "]");
            const int group = close ? static_cast<int>(close - (text + cursor)) + 1 : 0;
            // A group that ends before the limit, or a bracket that is never closed, is passed as
            // ordinary text.
            if (!close || cursor + group < limit) {
                ++cursor;
                break;
            }
            // A group as long as the width fits on no line, and one at the line's start has
            // nothing before it to cut, so both are left to the normal break.
            if (group >= width || cursor <= lineStart) break;
            // Lowering the limit makes the line end before the group. With width 10, "abc de[xyz]"
            // meets the bracket at 6 with a group of 5, the limit falls to 5 and the cursor to 5,
            // and the cut at the last blank gives "abc " and "de[xyz]".
            limit -= group;
            cursor = PreviousCharStart(text, lineStart, cursor, end);
        }
        const bool lineFeed = cursor < end && text[cursor] == '\n';
        if (cursor >= limit || lineFeed) {
            int cut = breakAt;
            if (lineFeed) {
                // Here the line feed stays at the end of its line, unlike in SplitTextToLines,
                // where it begins the next one.
                cut = cursor + 1;
                cursor = cut;
                breakAt = cut;
            }
            if (cut > lineStart) {
                append(lineStart, cut);
                lineStart = cut;
            } else {
                append(lineStart, cursor);
                lineStart = cursor;
            }
            limit = lineStart + width;
        }
    }
    if (cursor > end) cursor = end;
    if (cursor > lineStart) append(lineStart, cursor);
    CarryEscape(text, end, lines, firstNew, true);
}

// The whole run of hex digits belongs to the token, but the id stops at the first letter: "501ab"
// after the marker gives length 14 and id 501. At most nine digits are read, which always fit an
// int. On false, length and itemId are unchanged.
bool ParseItemIdToken(const char* pos, const char* end, int& length, int& itemId) {
    if (!pos || pos >= end || end - pos < kItemTokenLength) return false;
    if (std::memcmp(pos, kItemToken, kItemTokenLength) != 0) return false;
    const char* digits = pos + kItemTokenLength;
    int count = 0;
    while (digits + count < end && IsHexDigit(digits[count])) ++count;
    if (count == 0) return false;
    char field[kItemIdDigits + 1] = {};
    std::memcpy(field, digits, static_cast<size_t>(count < kItemIdDigits ? count : kItemIdDigits));
    length = kItemTokenLength + count;
    itemId = std::atoi(field);
    return true;
}

bool StringListWriteFile(const std::vector<std::string>& lines, const std::string& path) {
    // Binary mode keeps the written CR LF from being translated again on Windows.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = true;
    for (const std::string& line : lines) {
        ok = ok && std::fwrite(line.data(), 1, line.size(), file) == line.size();
        ok = ok && std::fwrite("\r\n", 1, 2, file) == 2;
    }
    // fclose comes first so that the file is closed even after a failed write; its result also
    // counts, because buffered bytes may fail only then.
    return std::fclose(file) == 0 && ok;
}

}  // namespace tal
