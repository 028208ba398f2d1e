/*
 * Ties items to "<name>" captions in an edit's text. CanAddTag in the derived classes checks for
 * room and sets sourceText and hostWidth, then AddItemTag creates the button and its record. On
 * later passes SetSourceText supplies the current text, and BuildText matches records to captions,
 * places the buttons and writes composed with links in place of captions. Captions are cut by
 * hostWidth, so it must be set before one is made or searched for. The derived classes choose the
 * host edit, the window that carries the buttons and their positions.
 */
#include "ui/controls/UIItemTagCtrl.h"

#include "app/CLanguage.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIItemTagButton.h"
#include "ui/controls/text/Base62.h"
#include "ui/controls/text/ItemLink.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kWhisperEditId = 475;
constexpr int kChatRoomEditId = 479;

// Null when nothing has the focus or when the focused window is not an edit; callers have to
// check.
UIEditCtrl* FocusEdit() { return dynamic_cast<UIEditCtrl*>(UIWindowMgr::GetInstance().GetFocus()); }

bool IsChatLineEdit(const UIWindow* w) { return w && (w->windowId == 475 || (w->windowId >= 477 && w->windowId <= 479)); }

std::string Bounded(std::string s, size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

}  // namespace

// The plain cast holds because AddItemTag stores nothing but a UIItemTagButton or null in this
// handle.
UIItemTagButton* ItemTagRecord::Button() const { return static_cast<UIItemTagButton*>(button.Get()); }

// Virtual calls made here reach this class's own versions, so a derived class that overrides
// DetachTagButton must remove its tags in its own destructor.
UIItemTagCtrl::~UIItemTagCtrl() { RemoveAllTags(); }

UIEditCtrl* UIItemTagCtrl::HostEdit() { return FocusEdit(); }

bool UIItemTagCtrl::HostFocused() {
    UIEditCtrl* host = HostEdit();
    return host && host->HasFocus();
}

std::string UIItemTagCtrl::CutName(const std::string& name) {
    // A name may take half the host's width: 200 pixels leave 100 for it. The text is searched for
    // this same cut name, so a different hostWidth can make a long name's caption impossible to
    // find.
    return EllipsizeTextWide(name.c_str(), std::max(1, hostWidth / 2));
}

// Unlike the overrides, this version sets neither sourceText nor hostWidth.
bool UIItemTagCtrl::CanAddTag(const std::string&, int) { return true; }

void UIItemTagCtrl::AttachTagButton(UIItemTagButton* button) {
    // Without a focused window the button gets no parent, which AddItemTag then notices.
    if (UIWindow* host = UIWindowMgr::GetInstance().GetFocus()) host->AddChild(button);
}

void UIItemTagCtrl::DetachTagButton(UIItemTagButton* button) {
    // The window the button was put on, whatever holds the focus now.
    if (button && button->parent) button->parent->RemoveChild(button, 1);
}

void UIItemTagCtrl::EraseTag(size_t index) {
    // Detaching comes first because the record is the way to the button. The erase moves later
    // tags down one index, so a caller in the middle of a loop must not go on with its old index.
    DetachTagButton(tags[index].Button());
    tags.erase(tags.begin() + static_cast<std::ptrdiff_t>(index));
}

void UIItemTagCtrl::RemoveAllTags() {
    while (!tags.empty()) EraseTag(tags.size() - 1);
}

std::string UIItemTagCtrl::MakeTagCaption(const std::string& name) {
    // Appends to sourceText and returns the whole text, not just the new caption; a second call
    // adds a second caption.
    sourceText += Caption(name);
    return sourceText;
}

void UIItemTagCtrl::AddItemTag(const ItemInfo& item, uint32_t colour) {
    const std::string name = item.GetDisplayName();
    auto* button = new UIItemTagButton;
    button->SetCaption(Caption(name), colour, 0, 12, false, false);
    // The caption may be cut to fit, so the tooltip carries the full name.
    const std::string tip = "<" + name + ">";
    button->SetToolTip(tip.c_str());
    button->windowId = UIItemTagButton::kWindowId;
    button->Move(0, 0);
    button->item = item;
    AttachTagButton(button);
    // Until a parent takes the button it belongs to this method. The record is kept even with a
    // null button, so its caption can still be turned into a link.
    if (!button->parent) {
        delete button;  // no host to carry it
        button = nullptr;
    }
    ItemTagRecord record;
    record.button = UIWindowHandle(button);
    record.idDigits = Bounded(EncodeBase62(static_cast<uint32_t>(std::strtoul(item.itemId.c_str(), nullptr, 10))), 63);
    record.name = Bounded(name, 127);
    record.payload = Bounded(BuildItemLink(item), 255);
    // Until the first match against the text: its place in the list.
    record.order = static_cast<int32_t>(tags.size());
    // The larger count no longer equals syncedTagCount, which makes the next BuildText match the
    // tags to the text again.
    tags.push_back(std::move(record));
}

bool UIItemTagCtrl::SyncTags() {
    // Walks the "<...>" pieces from left to right and moves the first unused tag that fits each
    // one into matched. For "<Axe> <Bow>" with tags listed as Bow, Axe the result is Axe with
    // order 0 and Bow with order 1.
    std::string rest = sourceText;
    std::vector<ItemTagRecord> matched;
    for (size_t open = rest.find('<'); open != std::string::npos; open = rest.find('<')) {
        const size_t close = rest.find('>', open);
        if (close == std::string::npos) {
            // An opening bracket without a closing one is dropped, so the search always moves
            // forward and ends.
            rest.erase(0, open + 1);
            continue;
        }
        const std::string piece = rest.substr(open, close - open + 1);
        rest.erase(0, close + 1);
        for (size_t i = 0; i < tags.size(); ++i) {
            // The name is searched for within the piece, not compared with it, so a stray bracket
            // as in "<<Axe>" still matches.
            if (piece.find(CutName(tags[i].name)) == std::string::npos) continue;
            ItemTagRecord moved = tags[i];
            moved.order = static_cast<int32_t>(matched.size());
            matched.push_back(std::move(moved));
            // Drops the old record without detaching its button, because the copy in matched goes
            // on using it.
            tags.erase(tags.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // What is left has no caption in the text any more, so its buttons go too. This must come
    // before the assignment, which would overwrite the records without detaching them.
    RemoveAllTags();
    tags = std::move(matched);
    return true;
}

bool UIItemTagCtrl::CheckTagCaption(size_t index) {
    // Returns true when the tag was removed, after which the caller's indexes are stale, and false
    // when it stays. Occurrences of the name are counted so that tags with the same name each look
    // at their own caption: the tag with order 1 passes over the first complete one.
    ItemTagRecord& tag = tags[index];
    const std::string n = CutName(tag.name);
    if (n.empty() || sourceText.find(n) == std::string::npos) {
        EraseTag(index);
        return true;
    }
    const int inputCaret = ActiveLanguage().GetCaret();
    int complete = 0;
    for (size_t e = sourceText.find(n); e != std::string::npos; e = sourceText.find(n, e + 1)) {
        const bool open = e > 0 && sourceText[e - 1] == '<';
        const bool close = e + n.size() < sourceText.size() && sourceText[e + n.size()] == '>';
        if (open && close) {
            if (++complete > tag.order) return false;
            continue;
        }
        // The name without brackets is ordinary text and is ignored.
        if (!open && !close) continue;
        // Deleting a bracket leaves the caret where it stood. "a<Axe>" without its ">" has the
        // name at 2 and the caret at 5; without its "<" the caret stands at the start of the name.
        const bool atCaret = open ? inputCaret == static_cast<int>(e + n.size()) : inputCaret == static_cast<int>(e);
        if (!atCaret || !HostFocused()) {
            if (tag.order == 0) return false;
            continue;
        }
        // One bracket deleted next to the caret: the whole caption goes.
        const size_t from = open ? e - 1 : e;
        // For "a<Axe" this removes positions 1 to 4 and leaves "a".
        const size_t to = close ? e + n.size() + 1 : e + n.size();
        sourceText.erase(from, to - from);
        CLanguage& input = ActiveLanguage();
        // sourceText is a copy, so the language input needs the shortened text as well.
        input.ClearInput();
        input.AppendText(sourceText);
        EraseTag(index);
        return true;
    }
    return false;
}

void UIItemTagCtrl::BuildText() {
    // Rebuilds composed from sourceText: "hi <Axe> ok" becomes "hi ", the payload between ITEML
    // marks, and " ok". rest holds the text not yet handled, before the shown text already passed.
    composed.clear();
    // The count is stored after SyncTags, since that call may itself remove tags.
    if (static_cast<int>(tags.size()) != syncedTagCount && SyncTags()) syncedTagCount = static_cast<int32_t>(tags.size());
    std::string rest = sourceText;
    std::string before;
    UIEditCtrl* focus = FocusEdit();
    const int o = focus && IsChatLineEdit(focus) ? focus->scrollOffset : 0;
    for (size_t i = 0; i < tags.size(); ++i) {
        // A removed tag makes i and rest stale, so the pass stops. The changed count brings a new
        // match on the next call.
        if (CheckTagCaption(i)) break;
        const std::string cut = CutName(tags[i].name);
        const std::string caption = "<" + cut + ">";
        // The search starts behind the previous caption, so it relies on the tags standing in text
        // order.
        const size_t at = rest.find(caption);
        if (at == std::string::npos) continue;
        const std::string head = rest.substr(0, at);
        before += head;
        const bool hasOffset = static_cast<int>(before.size()) >= o;
        const std::string visible = hasOffset ? before.substr(static_cast<size_t>(o)) : head;
        // With a scroll offset of 10, a caption starting at 4 is scrolled out and gets x 1000. One
        // starting at 14 gets 0, which leaves the position to PlaceTagButton, with the 4
        // characters from the offset on as visible.
        const int x = o != 0 && static_cast<int>(before.size()) <= o ? 1000 : 0;
        if (UIItemTagButton* button = tags[i].Button()) PlaceTagButton(button, visible, x);
        const int t = static_cast<int>(before.size());
        const int n = static_cast<int>(cut.size());
        CLanguage& input = ActiveLanguage();
        const int c = input.GetCaret();
        // The caret never rests inside a caption.
        if (HostFocused() && t < c && c < t + n + 2) {
            // The caret jumps to the far side. With "<Axe>" at 2, a caret at 3 came in from the
            // left and goes to 7, while 4 to 6 go back to 2. Without this an arrow key could not
            // cross the caption.
            const int moved = c < t + n / 2 + 1 ? t + n + 2 : t;
            input.SetSelection(moved, moved);
        }
        composed += head + "<ITEML>" + tags[i].payload + "</ITEML>";
        rest = rest.substr(at + caption.size());
        // before keeps the caption, not the link, because positions are measured on the text as
        // shown.
        before += caption;
    }
    composed += rest;
}

// ---- Chat ---------------------------------------------------------------------------------------

bool UIItemTagOnChat::CanAddTag(const std::string& name, int width) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    UIEditCtrl* focus = FocusEdit();
    const bool allowed =
        (focus && (focus->windowId == kWhisperEditId || focus->windowId == kChatRoomEditId)) || mgr.m_chatMode != 0;
    // Where tags are not allowed, the existing ones are dropped as well.
    if (!allowed) {
        RemoveAllTags();
        return false;
    }
    if (tags.size() >= kMaxTags || !focus) return false;
    // Must be set before Caption, which cuts the name by it.
    hostWidth = width;
    sourceText = focus->GetText() + Caption(name);
    // The limit is checked against the captions as shown, not against the links that replace them
    // in composed.
    return focus->maxLength >= static_cast<int>(sourceText.size());
}

void UIItemTagOnChat::PlaceTagButton(UIItemTagButton* button, const std::string& visible, int x) {
    UIEditCtrl* host = FocusEdit();
    if (!host) return;
    if (x == 0)
        x = (visible.empty() ? 0 : host->GetTextWidth(visible.c_str(), static_cast<int>(visible.size()), 0, 12, false, false)) + 2;
    // The button is a child of the edit, so the position is relative to it and needs no offset for
    // the edit's own place.
    button->Move(x, host->textY - 1);
}

// ---- Mail ---------------------------------------------------------------------------------------

UIItemTagOnMail::UIItemTagOnMail(UIWindow* composeWindow, UIEditCtrl3* body)
    : window_(composeWindow), body_(body) {}

UIItemTagOnMail::~UIItemTagOnMail() { RemoveAllTags(); }

UIEditCtrl* UIItemTagOnMail::HostEdit() { return static_cast<UIEditCtrl3*>(body_.Get()); }

int UIItemTagOnMail::SetLines(const std::vector<std::string>& texts) {
    // The rows must be the body's text in order, because PlaceTagButton subtracts their lengths
    // from the text before a caption.
    lineTexts = texts;
    return static_cast<int>(lineTexts.size());
}

bool UIItemTagOnMail::CanAddTag(const std::string& name, int width) {
    auto* body = static_cast<UIEditCtrl3*>(body_.Get());
    if (tags.size() >= kMaxTags || !body) return false;
    hostWidth = width;
    sourceText = body->GetText() + Caption(name);
    return body->maxLength >= static_cast<int>(sourceText.size());
}

void UIItemTagOnMail::AttachTagButton(UIItemTagButton* button) {
    if (UIWindow* window = window_.Get()) window->AddChild(button);
}

void UIItemTagOnMail::PlaceTagButton(UIItemTagButton* button, const std::string& visible, int) {
    auto* body = static_cast<UIEditCtrl3*>(body_.Get());
    if (!body) return;
    auto width = [&](const std::string& s) {
        return s.empty() ? 0 : body->GetTextWidth(s.c_str(), static_cast<int>(s.size()), 0, 12, false, false);
    };
    // Whole lines before the caption, then the part of its own line.
    size_t used = 0;
    int consumed = 0, line = 0;
    for (const std::string& text : lineTexts) {
        if (visible.size() - used < text.size() || text.empty()) break;
        consumed += width(text);
        used += text.size();
        ++line;
    }
    const int first = body->firstVisibleLine;
    const int shownLines = body->VisibleLines();
    if (line - first < 0 || line >= first + shownLines) {
        button->Move(1000, 1000);
        return;
    }
    // The window carries the button, so the body's position is added. Subtracting the width of the
    // earlier rows leaves the distance within the caption's own row.
    button->Move(body->x + width(visible) - consumed + 2, (line - first) * body->lineHeight + body->y);
}

// ---- Megaphone ----------------------------------------------------------------------------------

UIItemTagOnMegaPhone::UIItemTagOnMegaPhone(UIWindow* megaphoneWindow, UIEditCtrl* edit)
    : window_(megaphoneWindow), edit_(edit) {}

UIItemTagOnMegaPhone::~UIItemTagOnMegaPhone() { RemoveAllTags(); }

UIEditCtrl* UIItemTagOnMegaPhone::HostEdit() { return static_cast<UIEditCtrl*>(edit_.Get()); }

bool UIItemTagOnMegaPhone::CanAddTag(const std::string& name, int width) {
    UIEditCtrl* edit = HostEdit();
    if (tags.size() >= kMaxTags || !edit) return false;
    hostWidth = width;
    const std::string caption = Caption(name);
    captionWidth = GetTextWidth(caption.c_str(), static_cast<int>(caption.size()), 0, 12, false, false);
    sourceText = edit->GetText() + caption;
    return edit->maxLength >= static_cast<int>(sourceText.size());
}

void UIItemTagOnMegaPhone::AttachTagButton(UIItemTagButton* button) {
    if (UIWindow* window = window_.Get()) window->AddChild(button);
}

void UIItemTagOnMegaPhone::PlaceTagButton(UIItemTagButton* button, const std::string& visible, int x) {
    UIEditCtrl* edit = HostEdit();
    if (!edit || edit->windowId != kMegaPhoneEditId) return;
    const int w = visible.empty() ? 0 : edit->GetTextWidth(visible.c_str(), static_cast<int>(visible.size()), 0, 12, false, false);
    // A caption that would run past the edit's right edge has its button moved away: 80 pixels
    // after 150 do not fit in 200.
    if (captionWidth + w > edit->width) x = 1000;
    else if (x == 0) x = w + edit->x + 2;
    button->Move(x, edit->y + 1);
}
