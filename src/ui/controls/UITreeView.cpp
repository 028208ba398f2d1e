/*
 * Shows a tree of nodes as rows of child windows: a text button per node and a pair of icons where
 * a node can open. Drawing parks the nodes' windows out of sight, then LayOut counts the rows and
 * moves back those in view, and the scroll bar is set from that count. The buttons hold no tree
 * logic; they report presses, clicks and drops to the tree through SendMsg, which updates the
 * selection and drag state and passes some messages on to its parent. The tree owns the nodes it
 * takes in, and a node's windows are unlinked before it is deleted.
 */
#include "ui/controls/UITreeView.h"

#include "resource/CBitmapRes.h"
#include "ui/controls/ControlBitmaps.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIPaths.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr int kAway = -100;
constexpr int kBarOffset = 10;
constexpr int kCursorArrow = 0;
constexpr int kCursorDrag = 2;

// Hides a window by moving it outside the tree; null is allowed.
void Park(UIWindow* window) {
    if (window) window->Move(kAway, kAway);
}

}  // namespace

// The nodes go in the destructor body, while the child windows still exist, because unlinking a
// node moves and writes to its windows. The root is nobody's child and is deleted apart.
UITreeView::~UITreeView() {
    if (!root) return;
    DeleteChildren(root);
    delete root;
}

void UITreeView::OnCreate(int w, int h) {
    scrollBar = new UIScrollBar3;
    scrollBar->Create(w - kBarOffset, 0, 1, h);
    AddChild(scrollBar);
    renameEdit = new UIEditCtrl;
    renameEdit->Create(100, 19);
    // One edit box serves all renames and waits out of sight between them.
    Park(renameEdit);
    AddChild(renameEdit);
}

void UITreeView::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    if (scrollBar) {
        scrollBar->Move(w - kBarOffset, 0);
        scrollBar->Resize(scrollBar->width, h);
    }
    // The height decides how many rows are visible, so the bar's range is set again.
    UpdateScrollBar();
}

// Empties the tree and leaves a fresh root. It also makes the first root, which is how AddNode
// uses it.
void UITreeView::Clear() {
    if (root) {
        // This must come before the nodes are deleted, as it reaches the windows through them.
        HideAll(root);
        // The old nodes go; their windows stay hidden until the tree goes,
        // as a button may be reporting the very click that cleared it.
        DeleteChildren(root);
        delete root;
    }
    selected = dragSource = dropTarget = nullptr;
    renamed = nullptr;
    Park(renameEdit);
    root = new Node;
    root->name = "Root";
    UpdateScrollBar();
}

// Makes the closed and open icons of a node, both parked until LayOut shows one of them. The row
// height grows to the tallest icon plus the gap and does not shrink back.
void UITreeView::MakeIcons(Node* node) {
    const std::string folder = std::string(kUiFolder) + "basic_interface\\";
    UITVBitmapButton** icons[] = {&node->collapsedIcon, &node->expandedIcon};
    const char* names[] = {"battle_option_b.bmp", "wnd_mini_b.bmp"};
    for (int i = 0; i < 2; ++i) {
        auto* icon = AddBitmapButton<UITVBitmapButton>(*this, static_cast<int32_t>(node->identity), kAway, kAway,
                                                       SamePictures(folder + names[i]));
        icon->node = node;
        rowHeight = std::max(rowHeight, gap + icon->height);
        *icons[i] = icon;
    }
}

void UITreeView::MakeText(Node* node) {
    auto* text = new UITVTextButton;
    // SetCaption sizes the button to its text; with an empty name this 1 by 1 size stays.
    text->Create(1, 1);
    text->SetCaption(node->name);
    Park(text);
    text->windowId = static_cast<int32_t>(node->identity);
    text->node = node;
    AddChild(text);
    rowHeight = std::max(rowHeight, gap + text->height);
    node->textButton = text;
}

// Takes a node into the tree under its parent, or under the root when it has none. The given node
// is returned both when it is added and when it is a duplicate, so the return value does not tell
// the two apart.
UITreeView::Node* UITreeView::AddNode(Node* node, bool atFront) {
    if (!node) return nullptr;
    if (!root) Clear();
    node->collapsedIcon = node->expandedIcon = nullptr;
    // At most kNameSize - 1 characters stay, the same limit Rename applies.
    if (node->name.size() >= kNameSize) node->name.resize(kNameSize - 1);
    const bool topLevel = !node->parent || node->parent == root;
    Node* parentNode = topLevel ? root : node->parent;
    // A duplicate is not taken: the caller keeps it.
    if (FindChild(parentNode, node->identity, node->key)) return node;
    node->parent = parentNode;
    // A top-level node gets icons at once, a deeper one only when its first child arrives.
    if (topLevel)
        MakeIcons(node);
    else if (!parentNode->collapsedIcon && !parentNode->expandedIcon)
        MakeIcons(parentNode);
    MakeText(node);
    if (atFront)
        parentNode->children.push_front(node);
    else
        parentNode->children.push_back(node);
    return node;
}

// Looks at direct children only, and both identity and key must match. A null parent means the
// root.
UITreeView::Node* UITreeView::FindChild(Node* parentNode, intptr_t identity, int key) const {
    if (!parentNode) parentNode = root;
    if (!parentNode) return nullptr;
    for (Node* child : parentNode->children)
        if (child->identity == identity && child->key == key) return child;
    return nullptr;
}

// The icon windows are parked, not destroyed, and lose their node pointer, so a click still under
// way reports null instead of a deleted node.
void UITreeView::DropIcons(Node* node) {
    for (UITVBitmapButton** icon : {&node->collapsedIcon, &node->expandedIcon}) {
        if (!*icon) continue;
        Park(*icon);
        (*icon)->node = nullptr;
        *icon = nullptr;
    }
}

void UITreeView::DropWindows(Node* node) {
    DropIcons(node);
    if (node->textButton) {
        Park(node->textButton);
        node->textButton->node = nullptr;
        node->textButton = nullptr;
    }
}

// The single place where a node below the root is deleted. The tree's own pointers to it are
// cleared first, or a later draw or drop would follow a dead one.
void UITreeView::DeleteNode(Node* node) {
    if (selected == node) selected = nullptr;
    if (dragSource == node) dragSource = nullptr;
    if (dropTarget == node) dropTarget = nullptr;
    // A node that goes mid-rename takes the rename with it.
    if (renamed == node) {
        renamed = nullptr;
        Park(renameEdit);
    }
    delete node;
}

// Deletes the whole subtree from the bottom up but leaves the node itself. The list is cleared
// only after the loop, so the loop never walks a changed list.
void UITreeView::DeleteChildren(Node* node) {
    if (!node) return;
    for (Node* child : node->children) {
        DeleteChildren(child);
        DropWindows(child);
        DeleteNode(child);
    }
    node->children.clear();
}

// Takes out the first direct child with this identity, whatever its key. With keepSubtree the node
// is only detached: it keeps its children and icons, loses its text button and is not deleted, so
// the caller has to hold on to it.
bool UITreeView::RemoveNode(Node* parentNode, intptr_t identity, bool keepSubtree) {
    if (!parentNode) parentNode = root;
    if (!parentNode) return false;
    const auto it = std::find_if(parentNode->children.begin(), parentNode->children.end(),
                                 [&](const Node* n) { return n->identity == identity; });
    if (it == parentNode->children.end()) return false;
    Node* node = *it;
    if (!keepSubtree) {
        DeleteChildren(node);
        DropIcons(node);
    }
    if (node->textButton) {
        Park(node->textButton);
        node->textButton->node = nullptr;
        node->textButton = nullptr;
    }
    // The list entry goes before the node it points to is deleted.
    parentNode->children.erase(it);
    if (!keepSubtree) DeleteNode(node);
    // A parent with no children left has nothing to open, so its icons go; the root has none.
    if (parentNode->children.empty() && parentNode != root) DropIcons(parentNode);
    return true;
}

bool UITreeView::RemoveNodeOf(Node* node, bool keepSubtree) {
    return node && RemoveNode(node->parent, node->identity, keepSubtree);
}

// Goes into collapsed nodes as well, since their children may still be on screen from the last
// draw.
void UITreeView::HideAll(Node* node) {
    for (Node* child : node->children) {
        Park(child->collapsedIcon);
        Park(child->expandedIcon);
        Park(child->textButton);
        HideAll(child);
    }
}

// With 30 rows and 12 visible, 18 rows lie outside the view and the bar runs from 0 to 18. A
// position beyond that is pulled back.
void UITreeView::UpdateScrollBar() {
    const int visible = VisibleRows();
    const int extra = std::max(rowCount - visible, 0);
    barNeeded = extra > 0;
    if (scrollBar) {
        scrollBar->SetRange(extra, visible, rowCount);
        scrollBar->SetPos(std::min(scrollBar->position, extra));
        scrollBar->Invalidate();
    }
    // When all rows fit, the view must start at the top; the row count is taken anew by the next
    // draw.
    if (extra == 0) firstRow = rowCount = 0;
}

// Moves the view and returns how many rows it really moved. With 30 rows and 12 visible, 25
// becomes 18 and -3 becomes 0. The row count used is the one the last draw or bar update left.
int UITreeView::ScrollTo(int newFirst) {
    if (root) HideAll(root);
    const int before = firstRow;
    firstRow = std::max(std::min(std::max(newFirst, 0), rowCount - VisibleRows()), 0);
    if (scrollBar) {
        scrollBar->SetPos(firstRow);
        scrollBar->Invalidate();
    }
    Invalidate();
    if (parent) parent->Invalidate();
    return firstRow - before;
}

// A node without children does not open or close. The windows are parked first, as rows below a
// closing node disappear.
void UITreeView::Toggle(Node* node) {
    if (!node || node->children.empty()) return;
    if (root) HideAll(root);
    node->expanded = node->expanded ? 0 : 1;
    Invalidate();
}

// A node counts as inside itself, and a null node is inside nothing.
bool UITreeView::Inside(const Node* node, const Node* ancestor) const {
    for (const Node* n = node; n; n = n->parent)
        if (n == ancestor) return true;
    return false;
}

void UITreeView::OnDraw() {
    ClearDC(kColourKey);
    if (parent) parent->Invalidate();
    if (!root) return;
    HideAll(root);
    // LayOut counts upwards from here, so a missing reset would add this draw's rows to the last
    // one's.
    rowCount = 0;
    LayOut(root->children, 0, 0);
    // The bar comes last because it needs the finished count; LayOut therefore works with
    // barNeeded as it stood before this draw.
    UpdateScrollBar();
}

// Lays out one level of nodes and calls itself for open ones. rowCount runs through the whole walk
// and numbers the rows, while top is the pixel position of the next row in view and is handed back
// for the level above to go on from.
int UITreeView::LayOut(std::list<Node*>& nodes, int indent, int top) {
    const int visible = VisibleRows();
    for (Node* child : nodes) {
        const int row = rowCount++;
        const int iconWidth = child->expandedIcon ? child->expandedIcon->width + 3 : 0;
        const bool expandedWithChildren = child->expanded && !child->children.empty();
        if (row < firstRow || row >= firstRow + visible || top >= height || !child->textButton) {
            // A node above the view may have children in it: with first row 5 and an open node at
            // row 3, its second child is row 5. So the walk goes on without moving top.
            if (expandedWithChildren) top = LayOut(child->children, indent + iconWidth, top);
            continue;
        }
        int textX = indent + iconWidth;
        // An index outside the picture list means the node has no picture.
        if (child->pictureIndex >= 0 && child->pictureIndex < static_cast<int>(child->pictures.size())) {
            if (CBitmapRes* picture = LoadControlBitmap(child->pictures[child->pictureIndex], true)) {
                if (top + picture->height >= height) continue;
                DrawBitmap(textX, top, picture, true);
                textX += picture->width + 3;
            }
        }
        UITVTextButton* text = child->textButton;
        text->selectedMark = child == selected;
        // A parent is laid out before its children, so its mark is already set when it is in view,
        // and the highlight spreads from the drop target down its subtree.
        const bool parentLit = child->parent && child->parent->textButton && child->parent->textButton->highlightMark;
        text->highlightMark =
            mouseInside && dragSource && dropHighlight != 0 && (child == dropTarget || parentLit);
        if (text->highlightMark) text->highlightTextColour = dropHighlight;
        // With width 200, text at 30 and a bar of 10, 158 pixels remain. A caption wider than 156
        // is cut with dots and its button made 158 wide.
        int available = width - textX - 2;
        if (barNeeded && scrollBar) available -= scrollBar->width;
        text->Move(textX, top + 2);
        // A button that already fills the room exactly keeps its text and size.
        if (available != text->width) {
            const int textWidth = GetTextWidth(text->caption.c_str(), 0, text->fontFace, text->fontSize,
                                               text->outline != 0, false);
            int newWidth = textWidth + 2;
            text->displayText = text->caption;
            if (textWidth > available - 2) {
                // Only the shown text is cut; caption keeps the full name for the next fit.
                text->displayText =
                    UIFrameWnd::EllipsizeText(text->caption.c_str(), available - 2, text->fontFace, text->fontSize, 0);
                newWidth = available;
            }
            text->Resize(newWidth + (text->framed ? 2 : 0), text->height);
        }
        // During a rename the edit box takes the button's place and size.
        if (child == renamed && renameEdit) {
            Park(text);
            renameEdit->Resize(text->width, text->height);
            renameEdit->Move(textX, top + 2);
        }
        const int pitch = text->height + gap;
        rowHeight = std::max(rowHeight, pitch);
        if (child->expanded) {
            if (child->expandedIcon) child->expandedIcon->Move(indent, top + 4);
            top += pitch;
            // Children start one icon width further right, and rows after them go on where they
            // end.
            if (!child->children.empty() && top < height) top = LayOut(child->children, indent + iconWidth, top);
        } else {
            if (child->collapsedIcon) child->collapsedIcon->Move(indent, top + 4);
            top += pitch;
        }
    }
    return top;
}

void UITreeView::OnLBtnDown(int px, int py) {
    // The tree's own position is added, as the parent expects its own coordinates.
    if (parent) parent->OnLBtnDown(px + x, py + y);
}

void UITreeView::OnMouseMove(int px, int py) {
    // LayOut highlights a drop target only while this is set.
    mouseInside = px >= 0 && px < width && py >= 0 && py < height;
}

void UITreeView::OnLBtnUp(int px, int py) {
    // A release on the tree itself, not on a node's button, clears the selection. The drag ends
    // without a move.
    if (px >= 0 && px < width && py >= 0 && py < height) selected = nullptr;
    dragSource = dropTarget = nullptr;
    mouseInside = 0;
    Invalidate();
    if (parent) parent->OnLBtnUp(px + x, py + y);
}

void UITreeView::OnWheel(int delta) {
    // Wheeling down moves three rows towards the end, up three rows back.
    if (barNeeded) SendMsg(scrollBar, 7, delta < 0 ? 3 : -3);
}


// Runs a rename in three modes. Start fills the edit box and gives it the focus; commit only sends
// the typed text to the parent; any other mode ends the rename, taking the text as the new name
// when limit is not 0 and dropping it otherwise. The node's name changes in that last step alone.
void UITreeView::Rename(Node* node, int mode, int limit) {
    if (!renameEdit) return;
    UIWindowMgr& manager = UIWindowMgr::GetInstance();
    if (mode == kRenameStart) {
        if (!node) return;
        renamed = node;
        renameEdit->maxLength = std::min(limit, kRenameMaxLength);
        renameEdit->SetText(node->name.c_str());
        manager.SetFocus(renameEdit);
        Invalidate();
        return;
    }
    if (mode == kRenameCommit) {
        // Text is sent only while the edit box has the focus.
        if (manager.GetFocus() != renameEdit || !parent) return;
        const std::string text = renameEdit->GetText();
        // The pointer is to a local string and is good only during this call. The size sent
        // includes the closing zero.
        parent->SendMsg(this, kMsgRename, reinterpret_cast<intptr_t>(text.c_str()),
                        static_cast<intptr_t>(text.size()) + 1, 0);
        return;
    }
    // The place is read before parking moves the box, so the button can return to it.
    const int atX = renameEdit->x, atY = renameEdit->y;
    Park(renameEdit);
    if (manager.GetFocus() == renameEdit) manager.SetFocus(nullptr);
    if (renamed && limit != 0) {
        renamed->name = renameEdit->GetText();
        if (renamed->name.size() >= kNameSize) renamed->name.resize(kNameSize - 1);
        if (UITVTextButton* text = renamed->textButton) {
            // The new caption resizes the button to the new name.
            text->SetCaption(renamed->name);
            text->Move(atX, atY);
        }
    } else if (renamed && renamed->textButton) {
        renamed->textButton->Move(atX, atY);
    }
    renamed = nullptr;
    Invalidate();
}

// Moves the dragged node to the end of the drop target's children, or of the root's when there is
// no target. The node object is reused, so its subtree and pointers to it stay good.
void UITreeView::DropSource() {
    Node* source = dragSource;
    Node* target = dropTarget;
    const auto finish = [&] {
        selected = dragSource = dropTarget = nullptr;
        Invalidate();
    };
    if (!source || !root) {
        finish();
        return;
    }
    Node* oldParent = source->parent;
    const Node* newParent = target ? target : root;
    // Nothing moves when the node is already there or when the target is the node or lies below
    // it, which would cut the branch off from the root in a loop.
    if (oldParent == newParent || target == source || Inside(target, source)) return;
    SetModeCursor(kCursorDrag);
    // RemoveNode unlinks the button from the node, so it is kept here and linked again after the
    // move.
    UITVTextButton* text = source->textButton;
    RemoveNode(oldParent, source->identity, true);
    Node* into = target ? target : root;
    // A deeper node that had no children yet needs icons now.
    if (into != root && !into->collapsedIcon && !into->expandedIcon) MakeIcons(into);
    source->parent = into;
    into->children.push_back(source);
    source->textButton = text;
    if (text) text->node = source;
    if (parent)
        parent->SendMsg(this, kMsgDrop, reinterpret_cast<intptr_t>(source), reinterpret_cast<intptr_t>(target),
                        reinterpret_cast<intptr_t>(oldParent == root ? nullptr : oldParent));
    HideAll(root);
    finish();
}

int UITreeView::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Only the node messages carry a node here; for scrolling, the same value is a row count.
    Node* node = reinterpret_cast<Node*>(a);
    const auto tell = [&](int m) {
        if (parent) parent->SendMsg(this, m, a, b, c);
    };
    switch (msg) {
        case 7: return ScrollTo(firstRow + static_cast<int>(a));
        // Paging keeps one row in view: with 12 visible rows it moves by 11.
        case 9: return ScrollTo(firstRow - (VisibleRows() - 1));
        case 10: return ScrollTo(firstRow + (VisibleRows() - 1));
        case 18:
        case 19:
            if (barNeeded) SendMsg(scrollBar, 7, msg == 18 ? -1 : 1);
            return 0;
        case kMsgDoubleClick:
            selected = node;
            tell(kMsgDoubleClick);
            return 0;
        case kMsgClick:
            dragSource = dropTarget = nullptr;
            selected = node;
            // The node opens or closes before the parent hears of the click. It is not used after
            // that, as the parent may clear the tree in answer.
            Toggle(node);
            tell(kMsgClick);
            return 0;
        case kMsgRightClick:
            dragSource = dropTarget = nullptr;
            selected = node;
            tell(kMsgRightClick);
            return 0;
        case kMsgIconClick:
            dragSource = dropTarget = nullptr;
            selected = node;
            // An icon click stays within the tree; the parent is not told.
            Toggle(node);
            return 0;
        case kMsgPress:
            selected = node;
            // A press only prepares the drag; a click or a release elsewhere decides what comes of
            // it.
            if (node && node->draggable) dragSource = node;
            return 0;
        case kMsgEnter:
            SetModeCursor(kCursorArrow);
            if (dragSource && node && node != dragSource) {
                // A node that takes no drops passes the role to its parent, and under the root
                // that means no target, so the drop goes to the top level.
                dropTarget = node->acceptsDrop ? node : (node->parent == root ? nullptr : node->parent);
                // The target opens so that its children show while dragging.
                if (dropTarget) dropTarget->expanded = 1;
            }
            return 0;
        case kMsgDrop:
            // A drop sent by the parent goes to the top level; one from a button uses the last
            // node entered, not the node in the message.
            if (sender == parent) dropTarget = nullptr;
            DropSource();
            return 0;
        case 0:
            // Message 0 from the edit box commits the rename; commit needs no node.
            if (renameEdit && sender == renameEdit && renamed) SendMsg(this, kMsgRename, 0, kRenameCommit);
            return 0;
        case kMsgRename:
            Rename(node, static_cast<int>(b), static_cast<int>(c));
            return 0;
        default: (void)d; return 0;
    }
}

void UITVTextButton::SetCaption(const std::string& text) {
    caption = text;
    FitToCaption();
}

// Sizes the button to the full caption, undoing an earlier cut. A text 50 wide at size 12 gives 52
// by 14, or 54 by 16 with a frame.
void UITVTextButton::FitToCaption() {
    if (caption.empty()) return;
    displayText = caption;
    const int w = GetTextWidth(caption.c_str(), 0, fontFace, fontSize, outline != 0, false);
    const int margin = framed ? 4 : 2;
    Resize(w + margin, fontSize + margin);
}

void UITVTextButton::Tell(int msg, int px, int) {
    if (parent)
        parent->SendMsg(this, msg, reinterpret_cast<intptr_t>(node), px + x, y + height / 2);
}

void UITVTextButton::OnLBtnDown(int px, int py) {
    if (disabled) return;
    state = 2;
    Invalidate();
    Tell(UITreeView::kMsgPress, px, py);
    // While this is set, moving over the button sends no enter message, so the pressed node is not
    // offered as its own target.
    pressed = 1;
}

void UITVTextButton::OnLBtnDblClk(int px, int py) {
    if (!disabled) Tell(UITreeView::kMsgDoubleClick, px, py);
}

void UITVTextButton::OnMouseMove(int px, int py) {
    if (disabled) return;
    if (Inside(px, py)) {
        if (state != 1) {
            state = 1;
            Invalidate();
        }
        // Sent on each move inside, not just the first, so the tree's answer has to bear
        // repeating.
        if (!pressed) Tell(UITreeView::kMsgEnter, px, py);
        return;
    }
    state = 0;
    // The marks go at once when the mouse is outside; the next layout sets them again where they
    // apply.
    selectedMark = highlightMark = 0;
    Invalidate();
}

void UITVTextButton::OnMouseShape(int, int) {
    if (!disabled) SetModeCursor(kCursorArrow);
}

// A release on the button that was pressed is a click; on another button it is the end of a drag
// and becomes a drop.
void UITVTextButton::OnLBtnUp(int px, int py) {
    if (disabled) return;
    const bool wasPressed = pressed != 0;
    pressed = 0;
    if (wasPressed)
        Tell(UITreeView::kMsgClick, px, py);
    else if (parent)
        parent->SendMsg(this, UITreeView::kMsgDrop, reinterpret_cast<intptr_t>(node), 0, 0);
}

void UITVTextButton::OnRBtnDown(int px, int py) {
    if (!disabled) Tell(UITreeView::kMsgRightClick, px, py);
}

// Press and release both report a right click, so one full click can reach the parent twice.
void UITVTextButton::OnRBtnUp(int px, int py) {
    if (!disabled) Tell(UITreeView::kMsgRightClick, px, py);
}

void UITVTextButton::OnDraw() {
    ClearDC(kColourKey);
    if (parent) parent->Invalidate();
    if (selectedMark) {
        if (framed) DrawRoundBoxFrame(0, 0, width, height, frameColour);
        if (fillWhenSelected) {
            if (framed)
                FillBox(1, 1, width - 2, height - 2, fillColour);
            else
                FillBox(0, 1, width, height - 2, fillColour);
        }
    }
    const uint32_t colour = highlightMark ? highlightTextColour : textColour;
    // The text starts half the margin of FitToCaption from the left edge.
    const int tx = framed ? 2 : 1;
    if (outline)
        DrawTextOutlined(tx, 2, displayText.c_str(), 0, colour, outlineColour, fontFace, fontSize, true, false);
    else
        TextOut(tx, 2, displayText.c_str(), 0, fontFace, fontSize, colour, false, false);
}

void UITVBitmapButton::OnLBtnUp(int px, int py) {
    // Without the mouse capture, the release does not belong to this icon. A release outside it
    // cancels the click.
    if (UIWindowMgr::GetInstance().GetCapture() != this) return;
    if (Inside(px, py)) {
        state = 1;
        if (parent) parent->SendMsg(this, UITreeView::kMsgIconClick, reinterpret_cast<intptr_t>(node));
    } else {
        state = 0;
    }
    Invalidate();
    UIWindowMgr::GetInstance().ReleaseCapture();
}

void UITVBitmapButton::OnRBtnDown(int, int) {
    if (parent) parent->SendMsg(this, 101, reinterpret_cast<intptr_t>(node));
}

void UITVBitmapButton::OnRBtnUp(int px, int py) {
    if (UIWindowMgr::GetInstance().GetCapture() != this) return;
    // The capture is given up whether or not the release was inside.
    if (Inside(px, py) && parent) parent->SendMsg(this, 101, reinterpret_cast<intptr_t>(node));
    UIWindowMgr::GetInstance().ReleaseCapture();
}
