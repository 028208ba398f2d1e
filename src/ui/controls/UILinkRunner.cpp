/*
 * Carries out a click on a text link. RunLink chooses the action by kind and passes on the link's
 * fields, which SplitLinkFields can cut from its data. The actions go through one shared set of
 * handlers that other code installs. Web pages and items have a built-in fallback, while the
 * others do nothing without a handler. ColourBeforeRow stands apart and finds the text colour
 * carried into a row.
 */
#include "ui/controls/UILinkRunner.h"

#include "platform/OpenUrl.h"
#include "ui/controls/CCreateLineInfo.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kItemWindowId = 12;
constexpr int kMsgShowItem = 24;
constexpr int kDatabaseSearch = -222;

LinkHandlers& Handlers() {
    // Created on first use, so handlers can be installed even while other static objects are being
    // set up.
    static LinkHandlers handlers;
    return handlers;
}

// A missing field reads as empty text, which Number turns into 0, so short links need no length
// checks.
std::string Field(const std::vector<std::string>& fields, size_t i) { return i < fields.size() ? fields[i] : ""; }

int Number(const std::vector<std::string>& fields, size_t i) { return std::atoi(Field(fields, i).c_str()); }

void OpenUrl(const std::string& address) {
    if (address.empty()) return;
    // Server texts may name any program or path: only web pages are opened.
    if (Handlers().openUrl)
        Handlers().openUrl(address);
    else
        tal::platform::OpenWebPage(address);
}

void Navigate(const std::vector<std::string>& f) {
    NaviLinkRequest request;
    request.map = Field(f, 0);
    request.x = Number(f, 1);
    request.y = Number(f, 2);
    // Up to three fields keep the request's defaults. From four on, missing fields count as 0:
    // exactly four give optionBits 0, suppressWindow 1 and targetId 0.
    if (f.size() >= 4) {
        request.targetKind = Number(f, 3);
        const int v = Number(f, 4);
        // This value turns the link into a search with the first field as its text, and no route
        // is started.
        if (v == kDatabaseSearch) {
            if (Handlers().setSearch) Handlers().setSearch("$$DB " + request.map, request.targetKind, 0);
            return;
        }
        request.optionBits = NaviOptionBits(v);
        // The meaning is reversed: a field of 0 suppresses the window, any other value does not.
        request.suppressWindow = Number(f, 5) == 0 ? 1 : 0;
        request.targetId = Number(f, 6);
    }
    if (Handlers().startNavi) Handlers().startNavi(request);
}

void ShowItem(const std::vector<std::string>& f) {
    ItemInfo item;
    item.Clear();
    item.itemId = Field(f, 0);
    item.type = Number(f, 1);
    item.identified = 1;
    item.refine = 0;
    if (Handlers().showItem)
        Handlers().showItem(item);
    else
        ShowItemWindow(item);
}

}  // namespace

std::vector<std::string> SplitLinkFields(const std::string& data) {
    std::vector<std::string> out;
    if (data.empty()) return out;
    size_t from = 0;
    for (;;) {
        const size_t comma = data.find(',', from);
        // Text after the last comma is also a field, even when empty: "a,,b" gives three fields
        // and "a," gives two.
        out.push_back(data.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}

void ShowItemWindow(const ItemInfo& item) {
    // The address is lent for this call only. ShowItem passes a local item, so the window must
    // copy what it keeps.
    if (UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kItemWindowId))
        window->SendMsg(nullptr, kMsgShowItem, reinterpret_cast<intptr_t>(&item));
}

uint32_t ColourBeforeRow(const std::vector<std::string>& rows, int first) {
    uint32_t colour = 0;
    const int count = std::min(first, static_cast<int>(rows.size()));
    for (int r = 0; r < count; ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        const char* end = row.c_str() + row.size();
        // A later code overwrites an earlier one, across rows too, so the last one before the
        // wanted row decides. Without any code the result is 0.
        for (const char* p = UIWindow::FindColorCode(row.c_str(), end); p; p = UIWindow::FindColorCode(p + 7, end))
            UIWindow::ParseColorCode(p, colour);
    }
    return colour;
}

// Replaces the whole set, so a tip or quest handler installed earlier is lost unless it is
// included here. The two setters below must therefore run after this one.
void SetLinkHandlers(LinkHandlers handlers) { Handlers() = std::move(handlers); }
void SetTipLinkHandler(std::function<void(int tip)> handler) { Handlers().showTip = std::move(handler); }
void SetQuestLinkHandler(std::function<void(int questId)> handler) { Handlers().showQuest = std::move(handler); }

int NaviOptionBits(int v) {
    int bits = 0;
    // Reads three decimal digits from the left as bits 1, 2 and 4: 101 gives 5 and 10 gives 2.
    // Zero and negative values give 0.
    if (v > 99) {
        bits |= 1;
        v -= 100;
    }
    if (v > 9) {
        bits |= 2;
        v -= 10;
    }
    if (v >= 1) bits |= 4;
    return bits;
}

void RunLink(int kind, const std::vector<std::string>& fields) {
    // The URL case reads fields[0] directly, so an empty list has to stop here.
    if (fields.empty()) return;
    switch (kind) {
        case tagged::kUrl: OpenUrl(fields[0]); break;
        case tagged::kNavi: Navigate(fields); break;
        case tagged::kItem: ShowItem(fields); break;
        case tagged::kTipBox:
            if (Handlers().showTip) Handlers().showTip(Number(fields, 0));
            break;
        case tagged::kQuest:
            if (Handlers().showQuest) Handlers().showQuest(Number(fields, 0));
            break;
        default: break;
    }
}
