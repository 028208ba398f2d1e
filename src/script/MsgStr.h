#pragma once
// The message-text table: 3,809 numbered texts in the service's code page.
// The home service (service type 0) reads its built-in texts and takes the
// numbers it has no text for from "msgStringTable.txt"; every other service
// reads that file alone. Main thread only.
#include <functional>
#include <string>

constexpr int kMsgStringCount = 3809;

// "메시지", the caption of the game's message boxes, in the service's code page.
inline constexpr char kMessageBoxCaption[] = "\xB8\xDE\xBD\xC3\xC1\xF6";

// Fills the table. Texts of the file with conversion specifiers other than
// those of the built-in text of the same number are refused ("NO MSG"), so a
// broken data file cannot hand a caller a format it does not fill; a text
// with none is kept.
void LoadMsgStringTable(int serviceType = 0);

// The text of a message number, ready for display: "NO MSG : <number>" for
// numbers outside 0..3808; in multi-language mode with the charset tag in
// front. The built-in texts serve until the table is loaded.
std::string MsgStr(int number);

// MsgStr for a text used as a format: when its conversions (see
// MsgFormatSignature) are not exactly `signature`, "NO MSG : <number>".
std::string MsgStrChecked(int number, const char* signature);

// The table entry as stored, untagged; "NO MSG" outside the table.
const char* GetMsgStringEntry(int number);
// The index-th field of the message file, "NO MSG" past its end.
const char* GetMsgStringRaw(int index);

// The conversion letters of a printf-style text in order, one per argument
// it takes ("%s : %d" -> "sd"; "%%" takes none, '*' counts as 'd').
std::string MsgFormatSignature(const char* text);

// Multi-language mode: the language layer installs the source of the charset
// tag (CLanguage::GetCharsetTag(true)); null switches the mode off. With
// rebuildEachCall (service type 19) the tag is not cached.
void SetMsgCharsetTagSource(std::function<std::string()> source, bool rebuildEachCall = false);
