#pragma once
// What the interface adds to a replay, as bytes: the window events that go
// into the packet stream as pseudo-packets 0x08AE, and the three interface
// chunks (18: the open windows' state, 19: the drag-all word, 20: empty).
// The window manager and the windows decide when to record and what; these
// build and read the records. Replay files are shared between players, so
// the readers take nothing from a damaged record.
#include "ui/framework/UIDragRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tal::ui {

inline constexpr uint16_t kUiEventPacket = 0x08AE;

enum UiRecordKind : uint16_t {
    kWindowEvent = 900,
    kItemEvent = 901,
    kEditState = 902,
    kTextEvent = 907,
    kTextEvent2 = 908,
    kWindowMade = 909,
    kQuestEvent = 913,
    kWindowClosed = 914,
};

// Texts of the event records: a 100-byte field, zero-padded, cut at 100.
inline constexpr size_t kRecordText = 100;
// An edit-state record is at most this long; the reader takes at most 259
// bytes of each text.
inline constexpr size_t kEditStateLimit = 4096;
inline constexpr size_t kEditTextLimit = 259;

std::vector<uint8_t> MakeWindowEventRecord(int32_t id, int32_t a, int32_t b, int32_t c, int32_t d);
std::vector<uint8_t> MakeTextEventRecord(int32_t id, int32_t a, const std::string& text);
std::vector<uint8_t> MakeTextEventRecord2(int32_t id, int32_t a, int32_t b, const std::string& text);
std::vector<uint8_t> MakeQuestEventRecord(int32_t id, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
// Kind 901: a drop of the drag record on a window, 401 bytes: the target
// window's id, the window-local point and the record's fields. The texts
// are cut at 100 bytes; the record has room for four random options.
inline constexpr size_t kItemEventSize = 401;
inline constexpr int kRecordedOptions = 4;
std::vector<uint8_t> MakeItemEventRecord(int32_t targetId, int32_t a, int32_t b, const UIDragRecord& drag);
struct ItemEvent {
    int32_t targetId = 0;
    int32_t a = 0;
    int32_t b = 0;
    UIDragRecord drag;
};
// False, with out untouched, for anything but one whole kind-901 record, or
// one that claims more options than it holds.
bool ReadItemEventRecord(std::span<const uint8_t> record, ItemEvent& out);
// Kinds 909 (window made) and 914 (window closed).
std::vector<uint8_t> MakeWindowLifeRecord(uint16_t kind, int32_t id);
// Any kind with the caller's bytes; empty for no bytes or more than a
// record's 16-bit length can hold.
std::vector<uint8_t> MakeWindowDataRecord(uint16_t kind, std::span<const uint8_t> bytes);

// One edit child of a window, in child-list order.
struct EditChildState {
    std::string text;
    bool masked = false;  // a password edit
};

// Kind 902. A masked edit is recorded without its text (length 0, which
// playback reads as "leave as it is"); texts are cut to what the reader
// takes. Empty when the texts still do not fit the record's 4,096 bytes.
std::vector<uint8_t> MakeEditStateRecord(int32_t id, const std::vector<EditChildState>& edits);

// The reader of kind 902, from the record's count field on, for a window
// with that many edit children: one entry per child, null where the record
// leaves the child as it is; offset is the bytes read (0 for a count of 0).
// A length that runs past the body refuses the whole record (offset -1, no
// entries).
struct EditStateBody {
    int offset = 0;
    std::vector<std::optional<std::string>> texts;
};
EditStateBody ReadEditStateBody(std::span<const uint8_t> body, size_t editChildren);

// Chunk 19 (group 25000): the window manager's drag-all word.
std::vector<uint8_t> MakeDragAllRecords(int32_t isDragAll);
int ReadDragAllRecords(std::span<const uint8_t> bytes, int32_t& isDragAll);
// Chunk 18 (group 20000): each recorded window's state bytes under 20100 +
// its id (0..345), in the order given.
struct WindowState {
    int id = 0;
    std::vector<uint8_t> state;
};
std::vector<uint8_t> MakeUIStateRecords(const std::vector<WindowState>& windows);
// Hands each window record (ids 0..345) to the callback in chunk order.
int ReadUIStateRecords(std::span<const uint8_t> bytes,
                       const std::function<void(int id, std::span<const uint8_t> state)>& window);
// Chunk 20 (group 26000): nothing inside.
std::vector<uint8_t> MakeEmptyUIRecords();
int ReadEmptyUIRecords(std::span<const uint8_t> bytes);

// Lets the replay player hand window records to the current window manager.
void InstallWindowRecordPlayer();

}  // namespace tal::ui
