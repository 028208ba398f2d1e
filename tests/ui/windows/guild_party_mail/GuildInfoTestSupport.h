#pragma once
// What the guild information window tests share: a game mode that keeps the
// requests it is asked (with the text of a name or reason request) and the
// texts of the message boxes it answers, a numbered message table, and the
// guild information windows registered on a fresh 800 x 600 manager.
#include "ui/framework/UITestSupport.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/GuildRoster.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

#include <functional>
#include <string>
#include <vector>

class CGameMode;

namespace guildinfo_test {

struct Request {
    int msg = 0;
    intptr_t a = 0;
    intptr_t b = 0;
    std::string text;  // the name or reason of 106, 110, 111, 112
};

class RecordingMode : public CMode {
public:
    RecordingMode(std::function<void()> body, std::vector<Request>& sent, std::vector<std::string>& boxes)
        : body_(std::move(body)), sent_(sent), boxes_(boxes) {}
    int Run() override {
        static int standIn = 0;  // only its presence is asked
        SetGameMode(reinterpret_cast<CGameMode*>(&standIn));
        body_();
        SetGameMode(nullptr);
        GetModeMgr().Quit();
        return 0;
    }
    void OnUpdate() override {
        if (auto* box = dynamic_cast<UIMessageBox*>(UIWindowMgr::GetInstance().GetModal())) boxes_.push_back(box->Text());
        UIWindowMgr::GetInstance().SetModalResult(UIMessageBox::kAnswerOk);
    }
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        Request r{msg, a, b, {}};
        if (msg == 106 || msg == 110 || msg == 112) r.text = reinterpret_cast<const char*>(a);
        if (msg == 111) r.text = reinterpret_cast<const char*>(b);
        sent_.push_back(r);
        return 0;
    }

private:
    std::function<void()> body_;
    std::vector<Request>& sent_;
    std::vector<std::string>& boxes_;
};

class GuildInfoTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        RegisterGuildPartyMailWindows();
        GetGuildRoster().Reset();
    }
    void TearDown() override {
        GetGuildRoster().Reset();
        UITest::TearDown();
    }
    // Runs body as the game mode.
    void AsGameMode(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new RecordingMode(std::move(body), sent, boxes); });
        GetModeMgr().Run(1, "mossgate");
        GetModeMgr() = CModeMgr();
    }
    std::vector<int> Sent(int msg) const {
        std::vector<int> out;
        for (const Request& r : sent)
            if (r.msg == msg) out.push_back(static_cast<int>(r.a));
        return out;
    }
    std::vector<std::string> ChatTexts() const {
        std::vector<std::string> out;
        for (const auto& line : UIWindowMgr::GetInstance().PendingChatLines()) out.push_back(line.text);
        return out;
    }

    tal::test::TempDir dir{true};
    std::vector<Request> sent;
    std::vector<std::string> boxes;
};

}  // namespace guildinfo_test
