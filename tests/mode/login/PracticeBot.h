#pragma once
// A second player for the end-to-end tests: speaks the protocol through its
// own socket and packet-id sequence, independent of the client's globals.
#include "PracticeServer.h"
#include "foundation/CAES.h"
#include "network/CPacketIdSequence.h"
#include "network/CPacketLengthTable.h"
#include "network/GamePackets.h"
#include "platform/Clock.h"
#include "platform/Socket.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tal::test {

class PracticeBot {
public:
    explicit PracticeBot(tal::practice::PracticeServer& server) : server_(server) {}
    ~PracticeBot() { Close(); }

    // The account login on a new connection (restart as in Open); the
    // answer's id (accept or refusal) in `answer`, the accept in `accept`.
    bool AccountStage(const std::string& account, const std::string& password, int restart = 0) {
        namespace n = tal::net;
        if (!Open(restart)) return false;
        Send(LoginPacket(account, password));
        std::vector<uint8_t> p;
        if (!TakeAny(p, {n::kAccountAccept, n::kAccountRefuse})) return false;
        answer = static_cast<uint16_t>(p[0] | (p[1] << 8));
        if (answer == n::kAccountAccept && !n::ReadAccountAccept(p.data(), int(p.size()), accept)) return false;
        accountId = accept.accountId;
        Close();
        return true;
    }
    static std::vector<uint8_t> LoginPacket(const std::string& account, const std::string& password) {
        namespace n = tal::net;
        n::AccountLogin login;
        login.account = account;
        uint8_t field[n::kPasswordField] = {};
        std::memcpy(field, password.data(), std::min(password.size(), n::kPasswordField));
        AesEncryptBlock24(field, login.password.data(), n::kPasswordField);
        return n::BuildAccountLogin(login);
    }

    // The account and character stages up to the list, on a connection left open.
    bool CharStage(const std::string& account, const std::string& password) {
        namespace n = tal::net;
        if (!AccountStage(account, password) || answer != n::kAccountAccept) return false;
        return CharLogin(accept);
    }
    // The character stage with an account login's ids, on a new connection left open.
    bool CharLogin(const tal::net::AccountAccept& ids) {
        namespace n = tal::net;
        if (!Open(2)) return false;
        Send(n::BuildCharServerLogin({ids.accountId, ids.loginId1, ids.loginId2, ids.sex}));
        std::vector<uint8_t> p;
        return TakeRaw(4) && Take(p, n::kCharList) && n::ReadCharList(p.data(), int(p.size()), list);
    }

    // Account, character (made when the account has none) and map stages.
    bool EnterMap(const std::string& account, const std::string& password, const std::string& name) {
        namespace n = tal::net;
        if (!CharStage(account, password)) return false;
        std::vector<uint8_t> p;
        if (list.characters.empty()) {
            Send(n::BuildCharMake({name, {5, 5, 5, 5, 5, 5}, 0, 1, 1}));
            if (!Take(p, n::kCharMade)) return false;
        }
        Send(n::BuildByteCommand(n::kCharSelect, 0));
        if (!Take(p, n::kCharChosen) || !n::ReadCharChosen(p.data(), int(p.size()), chosen)) return false;
        Close();
        if (!Open(1)) return false;
        Send(n::BuildMapLogin({accept.accountId, chosen.charId, accept.loginId1, 0, accept.sex}));
        if (!Take(p, n::kMapAccept)) return false;
        Send(n::BuildBare(n::kMapLoaded));
        return true;
    }

    void Send(const std::vector<uint8_t>& packet) { SendRaw(Sequenced(packet)); }
    // The packet as it goes out: its id changed by the sequence's next value.
    std::vector<uint8_t> Sequenced(const std::vector<uint8_t>& packet) {
        std::vector<uint8_t> copy = packet;
        const uint16_t id = static_cast<uint16_t>((copy[0] | (copy[1] << 8)) ^ sequence_.Next(0));
        copy[0] = static_cast<uint8_t>(id);
        copy[1] = static_cast<uint8_t>(id >> 8);
        return copy;
    }

    // Steps the server (and `also`) until a packet of the id arrives; others
    // are skipped (kept in `skipped`, when given). False when the server
    // closes first, or after 10 s or maxSteps steps (0: only what has come
    // already).
    bool Take(std::vector<uint8_t>& packet, uint16_t id, const std::function<void()>& also = {}) {
        return TakeAny(packet, {id}, also);
    }
    bool TakeAny(std::vector<uint8_t>& packet, std::initializer_list<uint16_t> ids, const std::function<void()>& also = {},
                 int maxSteps = 1 << 30, std::vector<std::vector<uint8_t>>* skipped = nullptr) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int step = 0;; ++step) {
            Pump();
            while (Frame(packet)) {
                const uint16_t got = static_cast<uint16_t>(packet[0] | (packet[1] << 8));
                for (uint16_t id : ids)
                    if (got == id) return true;
                if (skipped) skipped->push_back(packet);
            }
            if (closed_ || step >= maxSteps || std::chrono::steady_clock::now() > until) return false;
            server_.Step(1);
            if (also) also();
        }
    }
    // Steps the server until it closes this connection; false after 10 s
    // (or maxSteps steps).
    bool WaitClosed(const std::function<void()>& also = {}, int maxSteps = 1 << 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int step = 0; step < maxSteps && std::chrono::steady_clock::now() < until; ++step) {
            Pump();
            if (closed_) return true;
            server_.Step(1);
            if (also) also();
        }
        return false;
    }

    // restart 0 starts the sequence afresh, 1 and 2 restart it for the map and
    // character stages, -1 leaves it where it is (a client coming back).
    bool Open(int restart) {
        Close();
        socket_ = tal::platform::SystemSockets().OpenTcp();
        tal::platform::SystemSockets().SetNonBlocking(socket_);
        tal::platform::SystemSockets().Connect(socket_, 0x7F000001, server_.Port());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (tal::platform::SystemSockets().ConnectState(socket_).status == tal::platform::SocketStatus::WouldBlock) {
            if (std::chrono::steady_clock::now() > until) return false;
            server_.Step(1);
        }
        in_.clear();
        closed_ = false;
        if (restart == 0) sequence_ = CPacketIdSequence();
        else if (restart > 0) sequence_.Next(restart);
        return true;
    }
    void Close() {
        if (socket_ != tal::platform::kNoSocket) tal::platform::SystemSockets().Close(socket_);
        socket_ = tal::platform::kNoSocket;
    }
    // Moves the sequence on as `count` sent packets would.
    void Advance(int count) {
        for (int i = 0; i < count; ++i) sequence_.Next(0);
    }
    // Bytes as they are, id untouched.
    void SendRaw(const std::vector<uint8_t>& bytes) {
        tal::platform::SystemSockets().Send(socket_, bytes.data(), static_cast<int32_t>(bytes.size()));
    }

    uint32_t accountId = 0;
    uint16_t answer = 0;
    tal::net::AccountAccept accept;
    tal::net::CharList list;
    tal::net::CharChosen chosen;

private:
    void Pump() {
        uint8_t buffer[4096];
        for (;;) {
            auto io = tal::platform::SystemSockets().Recv(socket_, buffer, sizeof buffer);
            if (io.status == tal::platform::SocketStatus::Closed || io.status == tal::platform::SocketStatus::Failed)
                closed_ = true;
            if (io.status != tal::platform::SocketStatus::Ok) return;
            in_.insert(in_.end(), buffer, buffer + io.count);
        }
    }
    bool TakeRaw(size_t count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (in_.size() < count) {
            if (std::chrono::steady_clock::now() > until) return false;
            server_.Step(1);
            Pump();
        }
        in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(count));
        return true;
    }
    bool Frame(std::vector<uint8_t>& packet) {
        if (in_.size() < 2) return false;
        const int id = in_[0] | (in_[1] << 8);
        auto [kind, size] = PacketLengthTable().Find(id);
        size_t length = static_cast<size_t>(size);
        if (kind != 1) {
            if (in_.size() < 4) return false;
            length = in_[2] | (in_[3] << 8);
        }
        if (in_.size() < length || length < 2) return false;
        packet.assign(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(length));
        in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(length));
        return true;
    }

    tal::practice::PracticeServer& server_;
    tal::platform::SocketHandle socket_ = tal::platform::kNoSocket;
    CPacketIdSequence sequence_;
    std::vector<uint8_t> in_;
    bool closed_ = false;
};

}  // namespace tal::test
