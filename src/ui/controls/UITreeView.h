/*
 * Declares the tree control and the two button classes that stand for a node on screen. Nodes are
 * linked downwards through their child lists and upwards through parent pointers, and a node can
 * point to a text button and two icon buttons, which point back to it through their own node
 * field. The buttons take mouse events themselves, while the tree has its own mouse handlers and a
 * SendMsg entry for messages from other windows. Beside the hierarchy the tree holds direct
 * pointers to single nodes, such as the selected one, so a change to the hierarchy has to take
 * those into account.
 */
#pragma once
// A tree of named nodes, one row per visible node, indented by level, with
// expand and collapse icons, an optional picture and a text button per node;
// rows scroll by whole rows. The owner builds the tree and hears of clicks,
// right clicks, double clicks and nodes dragged onto other nodes.
#include "ui/controls/UIButton.h"
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// Nodes hold pointers to the two button classes, and those classes hold pointers to
// UITreeView::Node, a nested type that cannot be declared ahead of its enclosing class. Declaring
// the buttons by name here breaks that circle.
class UIEditCtrl;
class UIScrollBar3;
class UITVTextButton;
class UITVBitmapButton;

class UITreeView : public UIWindow {
public:
    static constexpr int kMsgDoubleClick = 97;
    static constexpr int kMsgClick = 98;
    static constexpr int kMsgRightClick = 99;
    static constexpr int kMsgIconClick = 100;
    static constexpr int kMsgPress = 107;
    static constexpr int kMsgEnter = 108;
    static constexpr int kMsgDrop = 109;
    static constexpr int kMsgRename = 110;
    static constexpr int kRenameStart = 0;
    static constexpr int kRenameCommit = 1;
    static constexpr int kRenameFinish = 2;
    static constexpr int kRenameMaxLength = 246;
    static constexpr size_t kNameSize = 350;

    // The links are plain pointers, so destroying a Node by itself frees neither its children nor
    // its buttons. Moving a node to another parent means changing its parent pointer as well as
    // both child lists, or walks up and down the tree will disagree.
    struct Node {
        intptr_t identity = 0;
        int32_t expanded = 0;
        int32_t pictureIndex = -1;
        std::string name;  // at most kNameSize - 1 bytes
        uint8_t draggable = 0;
        uint8_t acceptsDrop = 0;
        int32_t key = 0;
        Node* parent = nullptr;
        UITVBitmapButton* collapsedIcon = nullptr;
        UITVBitmapButton* expandedIcon = nullptr;
        UITVTextButton* textButton = nullptr;
        std::list<Node*> children;
        std::vector<std::string> pictures;
    };

    // The constructor sets nothing itself, so the starting state comes from the initializers
    // beside the fields; a new pointer or number needs one too.
    UITreeView() = default;
    ~UITreeView() override;

    void Resize(int w, int h) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnWheel(int delta) override;
    // The four arguments are intptr_t, wide enough to carry a pointer as well as a plain number.
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    virtual void UpdateScrollBar();  // 48

    void Clear();
    // Takes the node; answers the node already there for a duplicate (the
    // given one is then not taken).
    Node* AddNode(Node* node, bool atFront);
    Node* FindChild(Node* parentNode, intptr_t identity, int key) const;
    bool RemoveNode(Node* parentNode, intptr_t identity, bool keepSubtree);
    bool RemoveNodeOf(Node* node, bool keepSubtree);
    void DeleteChildren(Node* node);
    // Counts whole rows only: a height of 110 with rows of 20 gives 5, and the last 10 pixels are
    // left out. The test on rowHeight prevents a division by zero and answers 0 instead.
    int VisibleRows() const { return rowHeight > 0 ? height / rowHeight : 0; }

    UIScrollBar3* scrollBar = nullptr;
    int32_t barNeeded = 0;
    Node* root = nullptr;
    // This pointer and the other Node pointers of the tree do not follow a deletion; one that
    // names a removed node must be reset before its next use.
    Node* selected = nullptr;
    Node* dragSource = nullptr;
    Node* dropTarget = nullptr;
    int32_t gap = 5;
    int32_t rowHeight = 20;
    int32_t rowCount = 0;
    int32_t firstRow = 0;
    uint8_t mouseInside = 0;
    uint32_t dropHighlight = 0;
    Node* renamed = nullptr;
    UIEditCtrl* renameEdit = nullptr;

private:
    void MakeIcons(Node* node);
    void MakeText(Node* node);
    void DropWindows(Node* node);
    void DropSource();
    void DropIcons(Node* node);
    void HideAll(Node* node);
    void DeleteNode(Node* node);
    void Toggle(Node* node);
    int ScrollTo(int newFirst);
    int LayOut(std::list<Node*>& nodes, int indent, int top);
    bool Inside(const Node* node, const Node* ancestor) const;
    void Rename(Node* node, int mode, int limit);
};

class UITVTextButton : public UIButton {
public:
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseShape(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnRBtnUp(int px, int py) override;

    void SetCaption(const std::string& text);
    void FitToCaption();

    uint8_t selectedMark = 0;
    uint8_t highlightMark = 0;
    uint8_t pressed = 0;
    uint8_t framed = 0;
    int32_t fillWhenSelected = 0;
    uint32_t frameColour = 0;
    uint32_t fillColour = 0xFFFFFF;
    uint32_t textColour = 0;
    uint32_t outlineColour = 0xFFFFFF;
    uint32_t highlightTextColour = 0;
    int32_t outline = 0;
    int32_t fontSize = 12;
    int32_t fontFace = 0;
    std::string displayText;
    // Points back to the node whose textButton this is, without owning it; it must not be followed
    // once that node is destroyed.
    UITreeView::Node* node = nullptr;

private:
    void Tell(int msg, int px, int py);
};

class UITVBitmapButton : public UIBitmapButton {
public:
    void OnLBtnUp(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void OnRBtnUp(int px, int py) override;

    UITreeView::Node* node = nullptr;
};
