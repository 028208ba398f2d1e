// The checks for unattended play: captcha images sent to the question and
// preview windows in chunks, the question's outcome, the registration of a
// new captcha with its upload, and the list of players that may be reported.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/CCaptchaUploadSchedule.h"
#include "foundation/CTimeScheduler.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/AntiBotRequests.h"
#include "ui/windows/progress_events_options/events/UICaptchaPreviewWnd.h"
#include "ui/windows/progress_events_options/events/UICaptchaRegisterWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroDetectorWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroReporterWnd.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tal::packets {
namespace {

constexpr int kCaptchaChunkHeader = 8;
constexpr uint32_t kCaptchaRed = 0x0000FF;

using CaptchaKey = UICaptchaImageWnd::Key;

CaptchaKey ReadCaptchaKey(ByteReader& r) {
    CaptchaKey key{};
    for (uint8_t& byte : key) byte = r.U8();
    return key;
}

void CaptchaChatLine(const std::string& text) { UIWindowMgr::GetInstance().SendMsg(1, text, kCaptchaRed, 0); }

void CaptchaMessageBox(int message) {
    UIWindowMgr::GetInstance().MessageBox(MsgStr(message), 0, 0, 0, 0, kMessageBoxCaption, 280, 120);
}

template <class Wnd>
Wnd* OpenCaptchaWindow() {
    return dynamic_cast<Wnd*>(UIWindowMgr::GetInstance().GetWindow(Wnd::kWindowId));
}

// A new image for the window: a different key drops the image it shows.
void BeginCaptchaImage(UICaptchaImageWnd& window, const CaptchaKey& key, int size) {
    if (window.key != key) window.ResetImage();
    window.SetShow(0);
    window.key = key;
    window.BeginImage(size);
}

// A chunk reaches the window only when it is open and shows that key;
// completed tells whether it completed the transfer.
template <class Wnd>
bool AddCaptchaChunk(const uint8_t* packet, int length, bool* completed = nullptr) {
    ByteReader r = ReaderAt(packet, length, 4);
    const CaptchaKey key = ReadCaptchaKey(r);
    if (!r.Ok()) return false;
    Wnd* window = OpenCaptchaWindow<Wnd>();
    if (window && window->key == key) {
        const auto step = window->AddImageChunk(packet + kCaptchaChunkHeader, length - kCaptchaChunkHeader);
        if (completed) *completed = step != tal::CaptchaImage::Step::kWaiting;
    }
    return true;
}

// 0x0A6A: a preview image is announced.
bool CaptchaOnPreviewAnnounced(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t result = r.U32();
    const int size = r.U16();
    const CaptchaKey key = ReadCaptchaKey(r);
    if (!r.Ok()) return false;
    if (result == 1) CaptchaChatLine("wrong captcha ID.");
    if (result != 0) return true;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* preview = dynamic_cast<UICaptchaPreviewWnd*>(windows.MakeWindow(UICaptchaPreviewWnd::kWindowId));
    if (preview) BeginCaptchaImage(*preview, key, size);
    return true;
}

// 0x0A58: the question image is announced; a question already open keeps its image.
bool CaptchaOnQuestionAnnounced(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int size = r.U16();
    const CaptchaKey key = ReadCaptchaKey(r);
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(UIMacroDetectorWnd::kWindowId)) return true;
    auto* question = dynamic_cast<UIMacroDetectorWnd*>(windows.MakeWindow(UIMacroDetectorWnd::kWindowId));
    if (question) BeginCaptchaImage(*question, key, size);
    return true;
}

bool CaptchaOnPreviewChunk(CGameMode&, const uint8_t* packet, int length, int) {
    return AddCaptchaChunk<UICaptchaPreviewWnd>(packet, length);
}

// The server hears that the picture arrived even when it could not be read.
bool CaptchaOnQuestionChunk(CGameMode& mode, const uint8_t* packet, int length, int) {
    bool completed = false;
    if (!AddCaptchaChunk<UIMacroDetectorWnd>(packet, length, &completed)) return false;
    if (completed) {
        const std::vector<uint8_t> received = tal::antibot::BuildImageReceived();
        mode.GetConnection().Send(static_cast<int>(received.size()), received.data());
    }
    return true;
}

// 0x0A5B: the question is put to the player.
bool CaptchaOnQuestionShown(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int tries = r.U8();
    const int32_t limitMs = r.I32();
    if (!r.Ok()) return false;
    if (auto* question = OpenCaptchaWindow<UIMacroDetectorWnd>()) {
        question->SetShow(1);
        question->StartTimer(tries, limitMs);
    }
    return true;
}

// 0x0A5D: the question's outcome; a failed one ends the session.
bool CaptchaOnQuestionOutcome(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t kind = r.U32();
    if (!r.Ok()) return false;
    if (kind == 0 || kind == 1) {
        // The session ends once the player has read why; the box opens after
        // the receive pass. Should it not open, the session ends all the same.
        UIWindowMgr::MessageBoxArgs box;
        box.text = MsgStr(kind == 0 ? 2869 : 2870);
        box.caption = kMessageBoxCaption;
        CConnection& connection = mode.GetConnection();
        const auto endSession = [&connection](int) {
            connection.Disconnect();
            if (CMode* current = GetModeMgr().GetCurMode()) current->SendMsg(2, 0, 0, 0, 0);
        };
        if (!UIModalGate::Get().Queue(box, endSession)) endSession(0);
    } else if (kind == 2) {
        UIWindowMgr::GetInstance().DeleteWindow(UIMacroDetectorWnd::kWindowId);
        CaptchaMessageBox(2871);
    }
    return true;
}

// 0x0A53: the server takes the registration; the image follows in pieces.
bool CaptchaOnRegisterAccepted(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const CaptchaKey key = ReadCaptchaKey(r);
    const uint32_t result = r.U32();
    if (!r.Ok()) return false;
    if (result == 1) CaptchaChatLine(MsgStr(2882));
    if (result != 0) return true;
    auto* registering = OpenCaptchaWindow<UICaptchaRegisterWnd>();
    if (!registering) {
        CaptchaChatLine(MsgStr(2881));
        return true;
    }
    if (CTimeScheduler* scheduler = CTimeScheduler::GetInstance()) {
        const std::vector<uint8_t>& image = registering->imageData;
        scheduler->AddSchedule(std::make_unique<CCaptchaUploadSchedule>(
            CTimeScheduler::Now(), key, static_cast<int32_t>(image.size()), image.data()));
    }
    return true;
}

// 0x0A55: the registration is complete.
bool CaptchaOnRegisterFinished(CGameMode&, const uint8_t*, int length, int) {
    if (length < 2) return false;
    if (auto* registering = OpenCaptchaWindow<UICaptchaRegisterWnd>()) {
        registering->SetBusy(0);
        CaptchaMessageBox(2880);
    }
    return true;
}

// 0x0A6D: the players that may be reported.
bool CaptchaOnReportList(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 4;
    if (length < kHeader) return false;
    const int count = RecordCount(length, kHeader, 4);
    auto* reporter = OpenCaptchaWindow<UIMacroReporterWnd>();
    if (count < 1 || !reporter) return true;
    ByteReader r = ReaderAt(packet, length, kHeader);
    for (int i = 0; i < count; ++i) reporter->AddUser(r.U32());
    return true;
}

}  // namespace

void AddCaptchaPacketHandlers(PacketTable& table) {
    table.Add(0x0A6A, CaptchaOnPreviewAnnounced);
    table.Add(0x0A6B, CaptchaOnPreviewChunk);
    table.Add(0x0A58, CaptchaOnQuestionAnnounced);
    table.Add(0x0A59, CaptchaOnQuestionChunk);
    table.Add(0x0A5B, CaptchaOnQuestionShown);
    table.Add(0x0A5D, CaptchaOnQuestionOutcome);
    table.Add(0x0A53, CaptchaOnRegisterAccepted);
    table.Add(0x0A55, CaptchaOnRegisterFinished);
    table.Add(0x0A6D, CaptchaOnReportList);
}

}  // namespace tal::packets
