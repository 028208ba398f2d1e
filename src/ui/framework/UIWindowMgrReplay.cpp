// The window manager's side of replays: the interface chunks, the window
// made and closed records, and the playback of the window records.
#include "foundation/ByteReader.h"
#include "network/CReplayMgr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIReplayRecords.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kStateFlag = 7;
constexpr int kStateMessage = 123;
// The three 16-bit fields packet, kind and length take 6 bytes. The 32-bit id follows them, so the
// body of an edit state record starts at byte 10.
constexpr size_t kRecordHeader = 6;
constexpr size_t kEditBodyAt = 10;

bool IsClosingRecorded(int id) { return id == 315 || id == 321 || id == 322; }

// Every window life record goes through here, and the bytes are built only while the replay
// manager is recording interface events.
void RecordLife(uint16_t kind, int id) {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    if (!replay.RecordsUiEvents()) return;
    replay.RecordBytes(tal::ui::MakeWindowLifeRecord(kind, id), CReplayMgr::kRecordTimed);
}

// Holds no pointer to a manager: the instance is looked up at each record, so the same player
// keeps working after the manager is replaced.
class InterfaceRecordPlayer final : public CReplayMgr::WindowRecordPlayer {
public:
    bool PlayWindowRecord(std::span<const uint8_t> record) override {
        return UIWindowMgr::GetInstance().PlayWindowRecord(record);
    }
};

}  // namespace

namespace tal::ui {

// Called by every new manager; the player finds the current one.
void InstallWindowRecordPlayer() {
    // Made on the first call and never deleted. Later calls hand the same player over again.
    static InterfaceRecordPlayer* const player = new InterfaceRecordPlayer;
    CReplayMgr::GetInstance().SetWindowRecordPlayer(player);
}

}  // namespace tal::ui

std::vector<uint8_t> UIWindowMgr::MakeDragAllRecords() const { return tal::ui::MakeDragAllRecords(m_isDragAll); }

int UIWindowMgr::ReadDragAllRecords(std::span<const uint8_t> bytes) {
    return tal::ui::ReadDragAllRecords(bytes, m_isDragAll);
}

std::vector<uint8_t> UIWindowMgr::MakeUIStateRecords() const {
    std::vector<tal::ui::WindowState> windows;
    for (UIWindow* window : m_windowList)
        if (GetWindowFlag(kStateFlag, window->windowId)) windows.push_back({window->windowId, window->GetStateData()});
    return tal::ui::MakeUIStateRecords(windows);
}

int UIWindowMgr::ReadUIStateRecords(std::span<const uint8_t> bytes) {
    // The window is made before the state is looked at, so a record with an empty state still
    // opens its window and merely sends no message.
    return tal::ui::ReadUIStateRecords(bytes, [this](int id, std::span<const uint8_t> state) {
        // Ids without a class make nothing: the record is passed over.
        UIWindow* window = MakeWindow(id);
        if (!window || state.empty()) return;
        // The message carries a plain address and a size. The copy dies when the callback returns,
        // so a window must take what it needs while handling the message.
        std::vector<uint8_t> copy(state.begin(), state.end());
        window->SendMsg(nullptr, kStateMessage, reinterpret_cast<intptr_t>(copy.data()),
                        static_cast<intptr_t>(copy.size()));
    });
}

std::vector<uint8_t> UIWindowMgr::MakeEmptyUIRecords() const { return tal::ui::MakeEmptyUIRecords(); }

int UIWindowMgr::ReadEmptyUIRecords(std::span<const uint8_t> bytes) const { return tal::ui::ReadEmptyUIRecords(bytes); }

void UIWindowMgr::RecordWindowMade(int id) { RecordLife(tal::ui::kWindowMade, id); }

// Openings are recorded for any id, closings only for the few that IsClosingRecorded names.
void UIWindowMgr::RecordWindowClosed(int id) {
    if (IsClosingRecorded(id)) RecordLife(tal::ui::kWindowClosed, id);
}

bool UIWindowMgr::PlayWindowRecord(std::span<const uint8_t> record) {
    // The four reads are checked together afterwards. The length counts from the start of the
    // record, so 10 is the least accepted (6 of header and 4 of id), and bytes beyond it are
    // ignored.
    tal::ByteReader r(record.data(), record.size());
    const uint16_t packet = r.U16();
    const uint16_t kind = r.U16();
    const uint16_t length = r.U16();
    const int32_t id = r.I32();
    // The record's own length must hold its fields and lie inside what was read.
    if (!r.Ok() || packet != tal::ui::kUiEventPacket || length < kRecordHeader + 4 || length > record.size())
        return false;
    // The id comes from recorded data, so it is held to 0 up to kWindowIdCount - 1 before any
    // window is made, closed or looked up with it.
    if (id < 0 || id >= kWindowIdCount) return false;
    switch (kind) {
    case tal::ui::kWindowMade:
        return MakeWindow(id) != nullptr;
    case tal::ui::kWindowClosed:
        // The record counts as played whatever DeleteWindow reports.
        DeleteWindow(id);
        return true;
    case tal::ui::kItemEvent: {
        // The drop is made again with the recorded drag in the game mode's record.
        tal::ui::ItemEvent event;
        UIDragRecord* drag = tal::ui::GameModeDragRecord();
        UIWindow* window = GetWindow(id);
        if (!drag || !window || !tal::ui::ReadItemEventRecord(record.first(length), event)) return false;
        // The assignment below replaces the whole drag record, so the live value of this one field
        // is saved here and put back after it.
        const uint8_t ready = drag->requestReady;
        *drag = event.drag;
        drag->requestReady = ready;
        // The point may lie on one of the window's controls.
        UIWindow* target = window;
        int px = event.a, py = event.b;
        if (UIWindow* hit = window->HitTest(window->x + px, window->y + py); hit && hit != window) {
            int wx = 0, wy = 0, hx = 0, hy = 0;
            GetAbsoluteWindowPos(window, wx, wy);
            GetAbsoluteWindowPos(hit, hx, hy);
            // The point is turned from window-relative to control-relative. With the window at
            // (100, 50) and the control at (130, 90), the point (40, 45) becomes (10, 5).
            px -= hx - wx;
            py -= hy - wy;
            target = hit;
        }
        // Set before the drop is delivered, so the handler already finds its own window in the
        // drag record.
        drag->dropTarget = target;
        target->DragAndDrop(px, py, drag);
        return true;
    }
    case tal::ui::kEditState: {
        UIWindow* window = GetWindow(id);
        // At least 4 bytes of body must follow the id, which makes 14 the shortest edit state
        // record.
        if (!window || length < kEditBodyAt + 4) return false;
        return window->ApplyEditState(record.subspan(kEditBodyAt, length - kEditBodyAt)) >= 0;
    }
    default:
        return false;
    }
}
