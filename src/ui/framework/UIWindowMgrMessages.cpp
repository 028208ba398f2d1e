// The manager's own message entry: chat lines with or without a chat window,
// the chat and chat-room windows, the input-method candidates and whisper
// windows.
#include "network/CReplayMgr.h"
#include "ui/framework/ChatWindowAccess.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/WhisperWindowAccess.h"

#include <cstdio>
#include <thread>

namespace {

// Chat text, whisper windows, the candidate window and number texts are handled here. SendMsg
// takes a message number and either hands the text to AddChatLine or forwards it to the window
// concerned. AddChatLine parks a line from another thread in one queue, passes a main-thread line
// to the chat window if there is one, and otherwise splits it into a second queue; one lock guards
// both. DeliverOffThreadLines has to run on the main thread to feed the first queue back in.
// Whisper windows are found by partner name in a bounded map.
constexpr int kChatLineBytes = 94;
constexpr int kCascadeStep = 17;
constexpr int kCascadeMargin = 17;

const char* Text(intptr_t p) { return p ? reinterpret_cast<const char*>(p) : nullptr; }

}  // namespace

void UIWindowMgr::DeliverOffThreadLines() {
    std::deque<OffThreadLine> lines;
    {
        // The queue is emptied under the lock but delivered after its release, because AddChatLine
        // takes the same lock when there is no chat window.
        std::lock_guard lock(m_chatLinesLock);
        lines.swap(m_offThreadLines);
    }
    for (const OffThreadLine& line : lines) AddChatLine(line.msg, line.text, line.colour, 0, 0);
}

std::vector<UIWindowMgr::ChatLine> UIWindowMgr::PendingChatLines() const {
    std::lock_guard lock(m_chatLinesLock);
    return {m_pendingChatLines.begin(), m_pendingChatLines.end()};
}

std::vector<UIWindowMgr::ChatLine> UIWindowMgr::TakePendingChatLines() {
    std::lock_guard lock(m_chatLinesLock);
    std::vector<ChatLine> lines(m_pendingChatLines.begin(), m_pendingChatLines.end());
    m_pendingChatLines.clear();
    return lines;
}

void UIWindowMgr::AddChatLine(int msg, const std::string& text, uint32_t colour, intptr_t value, intptr_t extra) {
    if (std::this_thread::get_id() != m_mainThread) {
        // A line from another thread (a resource the model loader could not
        // read) waits for the main thread's next input pass.
        std::lock_guard lock(m_chatLinesLock);
        m_offThreadLines.push_back({msg, text, colour});
        if (m_offThreadLines.size() > kMaxPendingChatLines) m_offThreadLines.pop_front();
        return;
    }
    // A replay recorded without its chat shows none of the lines it plays.
    if (CReplayMgr::GetInstance().PlaybackHides(CReplayMgr::kOptionChat)) return;
    if (colour == 0) colour = 0xFFFFFF;
    if (UIWindow* chat = m_idWnd[1]) {
        if (text == "No Msg" || text == "NO MSG") return;
        // Message 1 becomes 37 and any other becomes 115. The pointer is good only during this
        // call, so a receiver that keeps the text must copy it.
        chat->SendMsg(nullptr, msg == 1 ? 37 : 115, reinterpret_cast<intptr_t>(text.c_str()), colour, value, extra);
        return;
    }
    std::lock_guard lock(m_chatLinesLock);
    // Each piece takes its own place in the queue, so the cap counts pieces, not messages; past it
    // the oldest goes.
    for (std::string& line : tal::SplitTextToLines(text, kChatLineBytes)) {
        m_pendingChatLines.push_back({std::move(line), colour});
        if (m_pendingChatLines.size() > kMaxPendingChatLines) m_pendingChatLines.pop_front();
    }
}

int UIWindowMgr::SendMsg(int msg, const std::string& text, intptr_t arg, intptr_t value, intptr_t extra) {
    const auto textArg = reinterpret_cast<intptr_t>(text.c_str());
    switch (msg) {
    case 1:
    case 19:
        AddChatLine(msg, text, static_cast<uint32_t>(arg), value, extra);
        return 0;
    case 2:
        if (UIWindow* chat = m_idWnd[1]) chat->SendMsg(nullptr, 15, textArg);
        return 0;
    case 3: {
        // While a replay hides the chat, the window is neither made nor raised here, yet one that
        // exists still receives 16 below.
        if (!CReplayMgr::GetInstance().PlaybackHides(CReplayMgr::kOptionChat)) {
            m_chatWndShow = 1;
            if (UIWindow* chat = m_idWnd[1] ? m_idWnd[1] : MakeWindow(1)) {
                chat->SetShow(1);
                BringToTop(chat);
            }
        }
        if (UIWindow* chat = m_idWnd[1]) chat->SendMsg(nullptr, 16);
        return 0;
    }
    case 4:
        // The percentage arrives as the value; the load window takes it first.
        if (UIWindow* loading = GetWindow(7)) loading->SendMsg(nullptr, 17, value);
        return 0;
    case 5:
        if (UIWindow* room = m_idWnd[28]) room->SendMsg(nullptr, 37, textArg, arg);
        return 0;
    case 8:
    case 9:
        if (UIWindow* candidates = MakeWindow(51)) candidates->SendMsg(nullptr, 65, textArg, value);
        return 0;
    case 10:
        DeleteWindow(51);
        return 0;
    case 6:
        if (tal::ui::ChatWindowAccess* chat = ChatAccess()) chat->SaveChatLogs();
        return 0;
    case 14:
        // arg and value must each be zero or a pointer to a terminated string. The result is 0
        // when the partner already has a window or the map is full.
        return OpenWhisperWindow(text, Text(arg), Text(value)) ? 1 : 0;
    case 154:
        // The loop walks the live map, so a window must not remove its entry while it handles 154.
        for (const auto& [name, window] : m_whisperWndMap) window->SendMsg(nullptr, 154, textArg);
        return 0;
    default:
        // Among the rest: 15 and 16, the cursor's type and frame on every change.
        return 0;
    }
}

namespace {

UIWindowMgr::WhisperMaker& WhisperWindowMaker() {
    // Built on first use, so a class may register during static start-up whatever order the source
    // files are initialised in.
    static UIWindowMgr::WhisperMaker maker;
    return maker;
}

}  // namespace

void UIWindowMgr::RegisterWhisperWindowClass(WhisperMaker maker) { WhisperWindowMaker() = std::move(maker); }

namespace {

UIWindowMgr::MailItemTagStep g_mailItemTagStep = nullptr;

}  // namespace

void UIWindowMgr::RegisterMailItemTagStep(MailItemTagStep step) { g_mailItemTagStep = step; }

void UIWindowMgr::AddMailItemTag(const ItemInfo& item) {
    if (mailComposeWnd && g_mailItemTagStep) g_mailItemTagStep(mailComposeWnd, item);
}

UIWindow* UIWindowMgr::OpenWhisperWindow(const std::string& name, const char* tag, const char* code) {
    // Every new sender would open one more window: past the bound their
    // lines go to the chat window instead.
    if (m_whisperWndMap.count(name) || m_whisperWndMap.size() >= kMaxWhisperWindows) return nullptr;
    const WhisperMaker& maker = WhisperWindowMaker();
    UIWindow* window = maker ? maker() : nullptr;
    if (!window) window = new UIPlaceholderWnd("UIWhisperWnd");
    window->Create(280, 120);
    AddWindow(window);
    UIWndInfo& record = GetWndInfo("WHISPERWNDINFO");
    window->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&record));
    if (auto* placeholder = dynamic_cast<UIPlaceholderWnd*>(window)) {
        record.Validate("WHISPERWNDINFO", m_screenWidth, m_screenHeight);
        placeholder->ApplyLayout(record);
    }
    window->SetShow(1);
    // Set by hand, since MakeWindow is not used here. Whisper windows share this number; the map
    // tells them apart by name.
    window->windowId = 67;
    // Name Ann with tag Guild gives a title that starts with Ann and then (Guild); a null or empty
    // tag leaves just Ann.
    const std::string title = tag && *tag ? name + "  (" + tag + ")  *^_^*" : name;
    if (auto* access = dynamic_cast<tal::ui::WhisperWindowAccess*>(window)) access->SetPartner(name, title, code ? code : "");
    // Counted before this window enters the map, so the first has n = 0 and is not shifted. With
    // the record at 100, 100 the third has n = 2, a step of 34, and tries 134, 134.
    const int n = static_cast<int>(m_whisperWndMap.size());
    const int step = kCascadeStep * n;
    const int w = record.width > 0 ? record.width : window->width;
    const int h = record.height > 0 ? record.height : window->height;
    auto fits = [&](int x, int y) {
        // On a screen 800 wide, a window 280 wide needs x below 503, which is 800 - 17 - 280.
        return x > 0 && y > 0 && x + w < m_screenWidth - kCascadeMargin && y + h < m_screenHeight - kCascadeMargin;
    };
    // If the shifted place does not fit, the cascade restarts from the top left corner; if that
    // fails too, the window is not shifted.
    if (n > 0) {
        if (fits(record.x + step, record.y + step))
            window->Move(record.x + step, record.y + step);
        else if (fits(step, step))
            window->Move(step, step);
    }
    // The memorial window stands at the left as well: the two stay readable.
    if (const UIWindow* memorial = IdPointer(137)) MoveClearOf(*window, *memorial);
    m_whisperWndMap[name] = window;
    AddWhisperName(name);
    return window;
}

void UIWindowMgr::SaveWhisperLog(const std::string& name) {
    auto it = m_whisperWndMap.find(name);
    if (it != m_whisperWndMap.end()) it->second->SendMsg(nullptr, 48, 0);
}

void UIWindowMgr::AddWhisperName(const std::string& name) {
    if (tal::ui::ChatWindowAccess* chat = ChatAccess()) chat->AddWhisperName(name);
}

UIWindow* UIWindowMgr::GetWhisperWindow(const std::string& name) const {
    auto it = m_whisperWndMap.find(name);
    return it == m_whisperWndMap.end() ? nullptr : it->second;
}

// ---- Numbers ---------------------------------------------------------------------------------

std::string UIWindowMgr::IntToStr(int value, int digits) {
    if (digits <= 0) return std::to_string(value);
    char text[32];
    // Padded with zeros to ten digits, then cut to the last ones: 42 with digits 3 goes from
    // 0000000042 to 042, and 12345 gives 345.
    std::snprintf(text, sizeof text, "%.10d", value);
    std::string out = text;
    if (static_cast<int>(out.size()) > digits) out = out.substr(out.size() - static_cast<size_t>(digits));
    return out;
}

std::string UIWindowMgr::FormatNumber(int value, bool grouped, bool plusSign) {
    if (!grouped) return IntToStr(value, 0);
    // Through 64 bits: the magnitude of the smallest int does not fit in one.
    return FormatNumber64(value, plusSign);
}

std::string UIWindowMgr::FormatNumber64(int64_t value, bool plusSign) {
    // Negated as unsigned, since the smallest int64_t has no positive counterpart and negating it
    // as signed would overflow.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // and one at i = 4, giving 1,234,567. The test on i keeps 123456 from starting with a
        // comma.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    // The sign is added after grouping so that it does not count as a digit; zero gets none even
    // with plusSign.
    if (value < 0)
        out.insert(out.begin(), '-');
    else if (plusSign && value != 0)
        out.insert(out.begin(), '+');
    return out;
}
