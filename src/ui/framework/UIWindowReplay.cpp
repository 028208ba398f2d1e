// The records a window writes into a replay being recorded, and the playback
// of its edit texts.
#include "network/CReplayMgr.h"
#include "ui/framework/EditTextAccess.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIReplayRecords.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

// Both flags are looked up per window id, so a window records item events or edit states only if
// its own flag is set.
constexpr int kItemEventFlag = 5;
constexpr int kEditStateFlag = 6;
constexpr int kEditKind = 2;

bool Recording() { return CReplayMgr::GetInstance().GetState() == CReplayMgr::kRecording; }

// The recorder decides what it keeps; the writer answers the length it handed over.
int Hand(const std::vector<uint8_t>& record, int mode) {
    if (record.empty()) return 0;
    CReplayMgr::GetInstance().RecordBytes(record, mode);
    return static_cast<int>(record.size());
}

// Null comes back for a null child, for another kind, and for a child of the edit kind that does
// not implement EditTextAccess, so callers must test the result.
tal::ui::EditTextAccess* EditOf(UIWindow* child) {
    if (!child || child->GetWindowKind() != kEditKind) return nullptr;
    return dynamic_cast<tal::ui::EditTextAccess*>(child);
}

}  // namespace

// Every child of the edit kind gets an entry in child order, even one without a readable text,
// because ApplyEditState pairs texts with edits by position; skipping one would shift the later
// texts.
int UIWindow::RecordEditState() {
    if (!Recording() || !UIWindowMgr::GetInstance().GetWindowFlag(kEditStateFlag, windowId)) return 0;
    std::vector<tal::ui::EditChildState> edits;
    for (UIWindow* child : children) {
        if (child->GetWindowKind() != kEditKind) continue;
        tal::ui::EditChildState& state = edits.emplace_back();
        // An edit without the access records length 0, which playback leaves alone.
        if (tal::ui::EditTextAccess* edit = EditOf(child)) {
            state.masked = edit->IsMaskedEdit();
            // A masked edit's text is never fetched, so the record carries only the fact that it
            // was masked.
            if (!state.masked) state.text = edit->GetEditText();
        }
    }
    if (edits.empty()) return 14;
    return Hand(tal::ui::MakeEditStateRecord(windowId, edits), CReplayMgr::kRecordFollows);
}

int UIWindow::RecordTextEvent(int32_t a, const std::string& text) {
    if (!Recording()) return 0;
    return Hand(tal::ui::MakeTextEventRecord(windowId, a, text), CReplayMgr::kRecordTimed);
}

int UIWindow::RecordTextEvent2(int32_t a, int32_t b, const std::string& text) {
    if (!Recording()) return 0;
    return Hand(tal::ui::MakeTextEventRecord2(windowId, a, b, text), CReplayMgr::kRecordTimed);
}

int UIWindow::RecordQuestEvent(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
    // Quest events are also held back while g_replayPlaying is set, a test the other records do
    // not make.
    if (!Recording() || g_replayPlaying) return 0;
    return Hand(tal::ui::MakeQuestEventRecord(windowId, a, b, c, d, e), CReplayMgr::kRecordTimed);
}

int UIWindow::RecordWindowData(uint16_t kind, std::span<const uint8_t> bytes) {
    if (!Recording()) return 0;
    return Hand(tal::ui::MakeWindowDataRecord(kind, bytes), CReplayMgr::kRecordFollows);
}

int UIWindow::RecordItemEvent(int32_t a, int32_t b, const UIDragRecord& drag, int32_t targetId) {
    if (!Recording() || !UIWindowMgr::GetInstance().GetWindowFlag(kItemEventFlag, windowId)) return 0;
    // The flag test above uses this window's own id even when the record is filed under another:
    // window 8 with targetId 33 needs the flag of 8 and writes 33, while targetId -1 writes 8.
    const int32_t target = targetId == -1 ? windowId : targetId;
    return Hand(tal::ui::MakeItemEventRecord(target, a, b, drag), CReplayMgr::kRecordTimed);
}

int UIWindow::ApplyEditState(std::span<const uint8_t> body) {
    std::vector<UIWindow*> edits;
    for (UIWindow* child : children)
        if (child->GetWindowKind() == kEditKind) edits.push_back(child);
    // The loop below indexes edits by position in read.texts, so the reader gets the edit count
    // and must not return more texts than that.
    const tal::ui::EditStateBody read = tal::ui::ReadEditStateBody(body, edits.size());
    for (size_t i = 0; i < read.texts.size(); ++i) {
        if (!read.texts[i]) continue;
        if (tal::ui::EditTextAccess* edit = EditOf(edits[i])) {
            edit->SetEditText(read.texts[i]->c_str());
            edits[i]->Invalidate();
        }
    }
    return read.offset;
}

int UIFrameWnd::RecordWindowEvent(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (!Recording()) return 0;
    return Hand(tal::ui::MakeWindowEventRecord(windowId, a, b, c, d), CReplayMgr::kRecordTimed);
}
