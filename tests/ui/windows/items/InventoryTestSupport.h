#pragma once
// The inventory tests' game mode: the body runs inside its loop (so modal
// boxes get answered), it records what the windows ask of it and, like the
// real one, forgets the drag on message 18. A destination window records the
// drops it is told to complete, a chat window the lines it prints.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"

#include "support/TempDir.h"

#include <functional>
#include <string>
#include <vector>

namespace inventory_test {

struct Sent {
    int msg;
    intptr_t a, b;
    bool operator==(const Sent&) const = default;
};

class Host : public tal::ui::DragHost {
public:
    UIDragRecord& GetDragRecord() override { return record; }
    void BeginDragItem(int kind, const ItemInfo& item, int count, int slot) override;
    void BeginDragSkill(int, int, const std::string&, int, int) override {}
    UIDragRecord record;
    int begun = 0;
};

class InventoryMode : public CMode {
public:
    InventoryMode(std::function<void()> body, std::vector<Sent>& sent, Host& host, std::vector<std::string>& boxes)
        : body_(std::move(body)), sent_(sent), host_(host), boxes_(boxes) {}
    int Run() override {
        static int standIn = 0;
        SetGameMode(reinterpret_cast<CGameMode*>(&standIn));
        body_();
        SetGameMode(nullptr);
        GetModeMgr().Quit();
        return 0;
    }
    void OnUpdate() override {
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        if (auto* box = dynamic_cast<UIMessageBox*>(mgr.GetModal())) {
            boxes_.push_back(box->Text());
            mgr.SetModalResult(answer);
        }
    }
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        sent_.push_back({msg, a, b});
        if (msg == 18) host_.record.Clear();
        return 0;
    }
    static inline int answer = UIMessageBox::kAnswerOk;

private:
    std::function<void()> body_;
    std::vector<Sent>& sent_;
    Host& host_;
    std::vector<std::string>& boxes_;
};

// Keeps each completion it is told of, with the drag's count at that moment.
class Destination : public UIFrameWnd {
public:
    struct Note {
        intptr_t arg;
        int32_t count;
        bool operator==(const Note&) const = default;
    };
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 38) {
            const UIDragRecord* drag = tal::ui::GameModeDragRecord();
            notes.push_back({a, drag ? drag->count : -1});
        }
        if (msg == 37) lines.push_back(reinterpret_cast<const char*>(a));
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<Note> notes;
    std::vector<std::string> lines;
};

// A message table whose limit texts take their number; the others read "M<number>".
void WriteMessageTable(tal::test::TempDir& dir);

inline void RunInInventoryMode(std::function<void()> body, std::vector<Sent>& sent, Host& host,
                               std::vector<std::string>& boxes) {
    GetModeMgr() = CModeMgr();
    GetModeMgr().SetModeFactory([&](int) -> CMode* { return new InventoryMode(std::move(body), sent, host, boxes); });
    GetModeMgr().Run(1, "mossgate");
    GetModeMgr() = CModeMgr();
}

}  // namespace inventory_test
