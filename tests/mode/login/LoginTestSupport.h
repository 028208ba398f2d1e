#pragma once
// A practice server in the test's own thread and the loop that steps it and
// a login mode until a condition holds (or a generous time-out passes).
#include "PracticeServer.h"
#include "app/ClientInfo.h"
#include "mode/login/CLoginMode.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tal::test {

// A password digest of the default strength takes a good second under the
// sanitizers; the tests make an account per session.
inline constexpr int kTestDigestRounds = 1000;

struct PracticeFixture {
    std::string storePath;
    tal::practice::PracticeServer server;
    CTalConnection connection;

    PracticeFixture() {
        storePath = (std::filesystem::temp_directory_path() /
                     ("practice-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                      ".txt")).string();
        std::filesystem::remove(storePath);
        tal::practice::ServerOptions options;
        options.storePath = storePath;
        options.digestRounds = kTestDigestRounds;
        std::string error;
        EXPECT_TRUE(server.Start(options, error)) << error;
        // The timed status of a map entry only where a test looks for it.
        server.SetEntryStatus(0, 0);
        EXPECT_TRUE(server.Store().AddAccount("wayfarer", "lantern7", 1));
        GetClientInfo().address = "127.0.0.1";
        GetClientInfo().port = std::to_string(server.Port());
        CPacketIdSequence::DestroyInstance();
        CPacketIdSequence::CreateInstance();
        tal::GetLoginSession() = {};
    }
    ~PracticeFixture() {
        server.Stop();
        CPacketIdSequence::DestroyInstance();
        std::filesystem::remove(storePath);
    }

    // Starts the mode and logs the practice account in up to the character list.
    bool LoginToCharSelect(CLoginMode& mode) {
        mode.Init("");
        std::string password = "lantern7";
        if (!mode.RequestLogin("wayfarer", password)) return false;
        if (!RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kServerList; })) return false;
        return mode.SelectServer(0) && RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kCharSelect; });
    }

    // Steps the server and the mode until `done` holds; false after 60 s, a
    // guard against a hang that a busy machine's slow frames never reach.
    bool RunUntil(CLoginMode& mode, const std::function<bool()>& done) {
        const uint32_t until = tal::platform::TimeGetTime() + 60000;
        while (!done()) {
            if (tal::platform::TimeGetTime() > until) return false;
            server.Step(2);
            mode.PollNetwork();
        }
        return true;
    }
};

}  // namespace tal::test
