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

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tal::test {

class PracticeBot {
public:
    explicit PracticeBot(tal::practice::PracticeServer& server) : server_(server) {}
    ~PracticeBot() { Close(); }

    // Account, character (made when the account has none) and map stages.
    bool EnterMap(const std::string& account, const std::string& password, const std::string& name) {
        namespace n = tal::net;
        if (!Open(0)) return false;
        n::AccountLogin login;
        login.account = account;
        uint8_t field[n::kPasswordField] = {};
        std::memcpy(field, password.data(), std::min(password.size(), n::kPasswordField));
        AesEncryptBlock24(field, login.password.data(), n::kPasswordField);
        Send(n::BuildAccountLogin(login));
        std::vector<uint8_t> p;
        n::AccountAccept accept;
        if (!Take(p, n::kAccountAccept) || !n::ReadAccountAccept(p.data(), int(p.size()), accept)) return false;
        accountId = accept.accountId;
        Close();
        if (!Open(2)) return false;
        Send(n::BuildCharServerLogin({accept.accountId, accept.loginId1, accept.loginId2, accept.sex}));
        if (!TakeRaw(4)) return false;
        n::CharList list;
        if (!Take(p, n::kCharList) || !n::ReadCharList(p.data(), int(p.size()), list)) return false;
        if (list.characters.empty()) {
            Send(n::BuildCharMake({name, {5, 5, 5, 5, 5, 5}, 0, 1, 1}));
            if (!Take(p, n::kCharMade)) return false;
        }
        Send(n::BuildByteCommand(n::kCharSelect, 0));
        n::CharChosen chosen;
        if (!Take(p, n::kCharChosen) || !n::ReadCharChosen(p.data(), int(p.size()), chosen)) return false;
        Close();
        if (!Open(1)) return false;
        Send(n::BuildMapLogin({accept.accountId, chosen.charId, accept.loginId1, 0, accept.sex}));
        if (!Take(p, n::kMapAccept)) return false;
        Send(n::BuildBare(n::kMapLoaded));
        return true;
    }

    void Send(const std::vector<uint8_t>& packet) {
        std::vector<uint8_t> copy = packet;
        const uint16_t id = static_cast<uint16_t>((copy[0] | (copy[1] << 8)) ^ sequence_.Next(0));
        copy[0] = static_cast<uint8_t>(id);
        copy[1] = static_cast<uint8_t>(id >> 8);
        tal::platform::SystemSockets().Send(socket_, copy.data(), static_cast<int32_t>(copy.size()));
    }

    // Steps the server (and `also`) until a packet of the id arrives; others are skipped.
    bool Take(std::vector<uint8_t>& packet, uint16_t id, const std::function<void()>& also = {}) {
        const uint32_t until = tal::platform::TimeGetTime() + 10000;
        while (tal::platform::TimeGetTime() < until) {
            while (Frame(packet))
                if ((packet[0] | (packet[1] << 8)) == id) return true;
            server_.Step(1);
            if (also) also();
            Pump();
        }
        return false;
    }

    uint32_t accountId = 0;

private:
    bool Open(int restart) {
        socket_ = tal::platform::SystemSockets().OpenTcp();
        tal::platform::SystemSockets().SetNonBlocking(socket_);
        tal::platform::SystemSockets().Connect(socket_, 0x7F000001, server_.Port());
        const uint32_t until = tal::platform::TimeGetTime() + 5000;
        while (tal::platform::SystemSockets().ConnectState(socket_).status == tal::platform::SocketStatus::WouldBlock) {
            if (tal::platform::TimeGetTime() > until) return false;
            server_.Step(1);
        }
        in_.clear();
        if (restart == 0) sequence_ = CPacketIdSequence();
        else sequence_.Next(restart);
        return true;
    }
    void Close() {
        if (socket_ != tal::platform::kNoSocket) tal::platform::SystemSockets().Close(socket_);
        socket_ = tal::platform::kNoSocket;
    }
    void Pump() {
        uint8_t buffer[4096];
        for (;;) {
            auto io = tal::platform::SystemSockets().Recv(socket_, buffer, sizeof buffer);
            if (io.status != tal::platform::SocketStatus::Ok) return;
            in_.insert(in_.end(), buffer, buffer + io.count);
        }
    }
    bool TakeRaw(size_t count) {
        const uint32_t until = tal::platform::TimeGetTime() + 10000;
        while (in_.size() < count) {
            if (tal::platform::TimeGetTime() > until) return false;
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
};

}  // namespace tal::test
