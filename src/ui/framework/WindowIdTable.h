#pragma once
// The window-id table: for each id 0..345 its class, size, place, whether
// the manager keeps a dedicated pointer, its layout record, what a second
// request does while it is open, and its further notes.
#include <cstdint>

namespace tal::ui {

// One axis of a window's place on a W x H screen (integer arithmetic).
struct WindowAxis {
    enum Kind : uint8_t {
        kKeep,      // not moved by the factory
        kAbs,       // a
        kCentreOf,  // a + (S - 640 or 480) / 2     (CX / CY)
        kScaled,    // a x S / 640 or 480            (SW / SH)
        kFromEnd,   // S - a
        kHalf,      // S / 2 + a
        kCentred,   // (S - size) / 2 + a
        kHalfSize,  // S / 2 - size / 2
    };
    Kind kind = kKeep;
    int16_t a = 0;
    int16_t offset = 0;  // added afterwards ("SH 300 - 80")

    // base: 640 for x, 480 for y.
    int Resolve(int screen, int size, int base) const;
};

enum class IfOpen : uint8_t { kShown, kReturned, kNull, kClosed, kRemade, kNew, kHidden, kShownByFlag, kSpecial };

enum WindowNote : uint16_t {
    kSnap = 1 << 0,             // registered with the snap manager after message 34
    kSetsShow = 1 << 1,         // the record's SHOW becomes 1 on both paths
    kMsg34BeforeList = 1 << 2,
    kShowBeforeList = 1 << 3,
    kShowBeforeMsg34 = 1 << 4,
    kMsg34NullEveryCall = 1 << 5,
    kLayer5 = 1 << 6,
    kLayer1 = 1 << 7,
    kMadeHidden = 1 << 8,
    kReplayNote = 1 << 9,       // a window-open note goes into a replay being recorded
    kFrameOpenCheck = 1 << 10,  // counts as open only when the window found is a frame window
    kScreenSize = 1 << 11,      // W x H
    kQuarterScreen = 1 << 12,   // W/4 x H/4
};

struct WindowIdRow {
    const char* className = nullptr;  // null: the id has no case
    int16_t width = 0;
    int16_t height = 0;
    WindowAxis x;
    WindowAxis y;
    bool ownPointer = false;
    const char* layout = nullptr;  // the record's registry prefix
    IfOpen ifOpen = IfOpen::kShown;
    uint16_t notes = 0;
    int16_t closes = -1;     // closed on both paths
    int16_t alsoMakes = -1;  // made on both paths
};

// Rows for ids 0..345; an id without a case has a null class name.
const WindowIdRow& GetWindowIdRow(int id);

}  // namespace tal::ui
