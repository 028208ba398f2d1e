/*
 * Drives a tree of named nodes through clicks, drags, scrolling and renaming. Nodes are added
 * under a parent or the root, OnDraw gives their buttons a place, and mouse calls on those buttons
 * come back to the tree as messages, which it answers by changing the nodes and telling its owner.
 * The owner is a plain recorder in the first fixture; in the second it answers a rename by calling
 * back into the tree. Positions are valid only after a draw, so tests draw before they check them.
 */
#include "ui/controls/UITreeView.h"

#include "ControlTestSupport.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tal::test::MsgRecorder;
using Node = UITreeView::Node;

// The caller owns the new node until AddNode takes it in. A null parent puts it at the top level.
Node* MakeNode(intptr_t id, const char* name, Node* parent = nullptr, bool drag = true, bool accepts = true) {
    auto* node = new Node;
    node->identity = id;
    node->name = name;
    node->parent = parent;
    node->draggable = drag;
    node->acceptsDrop = accepts;
    return node;
}

// The tree is Camp with the children Tents and Fire, and River beside Camp. Fire alone refuses
// drops. Camp starts collapsed, so a test that needs its children on screen must expand it and
// draw.
class UITreeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        window.Create(400, 300);
        tree = new UITreeView;
        tree->Create(200, 200);
        window.AddChild(tree);
        // Clear leaves an empty root, under which the parentless nodes are then placed.
        tree->Clear();
        camp = tree->AddNode(MakeNode(1, "Camp"), false);
        tents = tree->AddNode(MakeNode(2, "Tents", camp), false);
        fire = tree->AddNode(MakeNode(3, "Fire", camp, true, false), false);
        river = tree->AddNode(MakeNode(4, "River"), false);
    }
    void TearDown() override {
        window.DeleteAllChildren();
        UIWindowMgr::ResetInstance();
    }
    void Draw() { tree->OnDraw(); }
    // Buttons that are not on screen are parked at a negative x, so the position tells whether a
    // node is showing.
    static bool Placed(const UIWindow* w) { return w && w->x >= 0; }

    MsgRecorder window;
    UITreeView* tree = nullptr;
    Node *camp = nullptr, *tents = nullptr, *fire = nullptr, *river = nullptr;
};

// Top-level nodes have icons from the start, deeper ones only while they have children. Peg
// therefore gives Tents its icons, and its removal takes them away again.
TEST_F(UITreeViewTest, IconsFollowChildren) {
    EXPECT_NE(river->expandedIcon, nullptr) << "top level: icons from the start";
    EXPECT_NE(camp->expandedIcon, nullptr);
    EXPECT_EQ(tents->expandedIcon, nullptr) << "no child yet";
    Node* peg = tree->AddNode(MakeNode(5, "Peg", tents), false);
    EXPECT_NE(tents->expandedIcon, nullptr);
    Node* dup = MakeNode(5, "Peg again", tents);
    // A second node with the same identity under the same parent is not taken in. AddNode hands
    // back the pointer it was given, so the caller still owns the node and must delete it.
    EXPECT_EQ(tree->AddNode(dup, false), dup);
    EXPECT_EQ(tents->children.size(), 1u);
    delete dup;
    EXPECT_TRUE(tree->RemoveNodeOf(peg, false));
    EXPECT_EQ(tents->expandedIcon, nullptr) << "last child gone";
    // An unknown identity is reported as false.
    EXPECT_FALSE(tree->RemoveNode(camp, 99, false));
}

// A click on the name both selects the node and flips its expanded state, and the owner receives
// the node's address. A click on the icon, sent here as a message, flips the state back. Moving
// the child buttons on or off the screen waits for the next draw.
TEST_F(UITreeViewTest, ClickTogglesAndTellsTheOwner) {
    Draw();
    EXPECT_TRUE(Placed(camp->textButton));
    EXPECT_FALSE(Placed(tents->textButton)) << "collapsed";
    camp->textButton->OnLBtnDown(2, 2);
    camp->textButton->OnLBtnUp(2, 2);
    EXPECT_EQ(camp->expanded, 1);
    EXPECT_EQ(tree->selected, camp);
    ASSERT_FALSE(window.sent.empty());
    EXPECT_EQ(window.sent.back().msg, UITreeView::kMsgClick);
    EXPECT_EQ(window.sent.back().a, reinterpret_cast<intptr_t>(camp));
    Draw();
    EXPECT_TRUE(Placed(tents->textButton));
    EXPECT_GT(tents->textButton->y, camp->textButton->y);
    EXPECT_GE(tents->textButton->x, camp->textButton->x) << "indented by the icon (none loads here)";
    EXPECT_GT(river->textButton->y, fire->textButton->y);
    tree->SendMsg(camp->expandedIcon, UITreeView::kMsgIconClick, reinterpret_cast<intptr_t>(camp));
    Draw();
    EXPECT_EQ(camp->expanded, 0);
    EXPECT_FALSE(Placed(tents->textButton));
}

// The press marks the source, moving over another button marks the target, and the release there
// completes the drop. The calls go straight to the buttons, so this order is what the tree relies
// on.
TEST_F(UITreeViewTest, DragOntoANodeReparents) {
    camp->expanded = 1;
    Draw();
    // River dragged onto Tents.
    river->textButton->OnLBtnDown(2, 2);
    EXPECT_EQ(tree->dragSource, river);
    tents->textButton->OnMouseMove(2, 2);
    EXPECT_EQ(tree->dropTarget, tents);
    tents->textButton->OnLBtnUp(2, 2);
    EXPECT_EQ(river->parent, tents);
    EXPECT_EQ(tents->children.front(), river);
    ASSERT_FALSE(window.sent.empty());
    EXPECT_EQ(window.sent.back().msg, UITreeView::kMsgDrop);
    // The owner learns the new parent in b and the old one in c, where 0 stands for the top level.
    EXPECT_EQ(window.sent.back().b, reinterpret_cast<intptr_t>(tents));
    EXPECT_EQ(window.sent.back().c, 0) << "it came from the top level";
    EXPECT_NE(river->textButton, nullptr);
    EXPECT_EQ(tree->dragSource, nullptr);
}

TEST_F(UITreeViewTest, RefusedDrops) {
    camp->expanded = 1;
    Draw();
    // Counted after the setup, so the comparison below shows that the first two drops told the
    // owner nothing.
    const size_t before = window.sent.size();
    // Onto its own parent: nothing.
    tree->SendMsg(tents->textButton, UITreeView::kMsgPress, reinterpret_cast<intptr_t>(tents));
    tree->SendMsg(camp->textButton, UITreeView::kMsgEnter, reinterpret_cast<intptr_t>(camp));
    tree->SendMsg(camp->textButton, UITreeView::kMsgDrop);
    EXPECT_EQ(tents->parent, camp);
    // Camp onto its own child: nothing.
    tree->dragSource = tree->dropTarget = nullptr;
    // Accepting this drop would make Camp its own descendant and cut both nodes off from the root.
    tree->SendMsg(camp->textButton, UITreeView::kMsgPress, reinterpret_cast<intptr_t>(camp));
    tree->SendMsg(tents->textButton, UITreeView::kMsgEnter, reinterpret_cast<intptr_t>(tents));
    tree->SendMsg(tents->textButton, UITreeView::kMsgDrop);
    EXPECT_EQ(camp->parent, tree->root);
    EXPECT_EQ(window.sent.size(), before);
    // River onto Fire, which takes no drops: under Fire's parent.
    tree->dragSource = tree->dropTarget = nullptr;
    tree->SendMsg(river->textButton, UITreeView::kMsgPress, reinterpret_cast<intptr_t>(river));
    tree->SendMsg(fire->textButton, UITreeView::kMsgEnter, reinterpret_cast<intptr_t>(fire));
    tree->SendMsg(fire->textButton, UITreeView::kMsgDrop);
    // The drop is not lost: a target that takes no children passes it to its parent, so River ends
    // up beside Fire.
    EXPECT_EQ(river->parent, camp);
}

// After Clear the fixture's node pointers must not be used any more. Identity 1 is free again, so
// a new Camp can be added.
TEST_F(UITreeViewTest, ClearFreesTheOldNodes) {
    // Leak checking runs under the sanitizers; here the tree must be usable again.
    tree->Clear();
    EXPECT_TRUE(tree->root->children.empty());
    EXPECT_EQ(tree->root->name, "Root");
    Node* again = tree->AddNode(MakeNode(1, "Camp"), false);
    EXPECT_EQ(again->parent, tree->root);
    Draw();
    EXPECT_TRUE(Placed(again->textButton));
}

TEST_F(UITreeViewTest, ScrollsByRowsWhenTheyDoNotFit) {
    // Identities from 10 up avoid the ones the fixture has used, since a duplicate would be
    // refused.
    for (int i = 10; i < 30; ++i) tree->AddNode(MakeNode(i, ("Row " + std::to_string(i)).c_str()), false);
    Draw();
    EXPECT_EQ(tree->barNeeded, 1);
    // The return value is the number of rows really moved, limited to the rows that do not fit.
    // One wheel step moves three rows.
    const int extra = tree->rowCount - tree->VisibleRows();
    EXPECT_EQ(tree->SendMsg(nullptr, 7, 1000), extra);
    EXPECT_EQ(tree->SendMsg(nullptr, 7, -1000), -extra);
    tree->OnWheel(-1);
    EXPECT_EQ(tree->firstRow, 3);
}

// The caption keeps the full name and only displayText is shortened, so a wider tree can show the
// whole name again after the next draw.
TEST_F(UITreeViewTest, LongNamesAreShortenedToTheWidth) {
    Node* longName = tree->AddNode(MakeNode(50, "A name far too long to fit into the narrow tree at all"), false);
    Draw();
    EXPECT_NE(longName->textButton->displayText, longName->textButton->caption);
    EXPECT_NE(longName->textButton->displayText.find("..."), std::string::npos);
    tree->Resize(2000, 200);
    Draw();
    EXPECT_EQ(longName->textButton->displayText, longName->textButton->caption);
}

// Answers a rename commit at once, accepting or refusing it.
class RenameOwner : public UIWindow {
public:
    // The answer is sent from inside the tree's own message, so the rename is finished before the
    // commit call returns. The name is copied because only a pointer arrives.
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        if (msg != UITreeView::kMsgRename) return 0;
        offered.push_back(reinterpret_cast<const char*>(a));
        lengths.push_back(static_cast<int>(b));
        // Messages can arrive before the fixture has set the tree, hence the check.
        if (tree) tree->SendMsg(this, UITreeView::kMsgRename, 0, UITreeView::kRenameFinish, accept);
        return 0;
    }
    UITreeView* tree = nullptr;
    int accept = 1;
    std::vector<std::string> offered;
    std::vector<int> lengths;
};

class UITreeViewRenameTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        owner.Create(400, 300);
        tree = new UITreeView;
        tree->Create(200, 200);
        owner.AddChild(tree);
        owner.tree = tree;
        tree->Clear();
        camp = tree->AddNode(MakeNode(1, "Camp"), false);
        // Gives Camp's button its place, which the rename tests compare against.
        tree->OnDraw();
    }
    void TearDown() override {
        owner.DeleteAllChildren();
        UIWindowMgr::ResetInstance();
    }
    // The node goes in as an address, together with the longest name allowed.
    void Start(int limit = 100) {
        tree->SendMsg(&owner, UITreeView::kMsgRename, reinterpret_cast<intptr_t>(camp), UITreeView::kRenameStart,
                      limit);
    }
    RenameOwner owner;
    UITreeView* tree = nullptr;
    Node* camp = nullptr;
};

// The limit of 500 is cut to kRenameMaxLength. The button's position is stored first, because the
// next draw moves the edit there and parks the button off screen.
TEST_F(UITreeViewRenameTest, EditTakesTheRowAndEnterCommits) {
    const int textX = camp->textButton->x, textY = camp->textButton->y;
    Start(500);
    UIEditCtrl* edit = tree->renameEdit;
    EXPECT_EQ(edit->maxLength, UITreeView::kRenameMaxLength);
    EXPECT_EQ(edit->GetText(), "Camp");
    EXPECT_EQ(UIWindowMgr::GetInstance().GetFocus(), edit);
    tree->OnDraw();
    EXPECT_EQ(edit->x, textX);
    EXPECT_EQ(edit->y, textY);
    EXPECT_EQ(edit->height, camp->textButton->height);
    EXPECT_LT(camp->textButton->x, 0) << "the edit covers the row";

    edit->SetText("Watchtower");
    edit->SendMsg(nullptr, UIEditCtrl::kMsgEnter);
    ASSERT_EQ(owner.offered.size(), 1u);
    EXPECT_EQ(owner.offered[0], "Watchtower");
    // The length counts the terminating zero: 10 letters plus 1.
    EXPECT_EQ(owner.lengths[0], 11);
    EXPECT_EQ(camp->name, "Watchtower");
    EXPECT_EQ(camp->textButton->caption, "Watchtower");
    // No draw lies between the commit and this check, so finishing the rename itself restores the
    // row.
    EXPECT_EQ(camp->textButton->x, textX) << "the button gets the row back";
    EXPECT_LT(edit->x, 0);
    EXPECT_EQ(tree->renamed, nullptr);
}

// A refused rename closes the edit but leaves the name alone. In the second part the edit has lost
// the focus, so even a direct commit message does not reach the owner.
TEST_F(UITreeViewRenameTest, RefusedOrUnfocusedRenamesKeepTheName) {
    owner.accept = 0;
    Start();
    tree->renameEdit->SetText("Swamp");
    tree->renameEdit->SendMsg(nullptr, UIEditCtrl::kMsgEnter);
    EXPECT_EQ(camp->name, "Camp");
    EXPECT_LT(tree->renameEdit->x, 0);

    // The first part has already offered a name, so the list is emptied before the second.
    owner.offered.clear();
    Start();
    UIWindowMgr::GetInstance().SetFocus(nullptr);
    tree->SendMsg(tree, UITreeView::kMsgRename, 0, UITreeView::kRenameCommit);
    EXPECT_TRUE(owner.offered.empty()) << "no commit without the focus";
}

// The node's address is dead after the removal, so the tree must forget the rename at once. The
// draw and the message from the edit then check that nothing still acts on it.
TEST_F(UITreeViewRenameTest, RemovingTheNodeEndsTheRename) {
    Start();
    EXPECT_TRUE(tree->RemoveNode(nullptr, 1, false));
    EXPECT_EQ(tree->renamed, nullptr);
    EXPECT_LT(tree->renameEdit->x, 0);
    tree->OnDraw();
    tree->SendMsg(tree->renameEdit, 0);
    EXPECT_TRUE(owner.offered.empty());
}

}  // namespace
