#pragma once
// A game mode that item packets are handed to, with placeholder message
// texts ("M<number>", formats where the handlers fill them), windows that
// keep the messages they were sent, and the requests the game state sends.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeHosts.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::test {

using Bytes = std::vector<uint8_t>;

struct WindowNote {
    int msg;
    intptr_t a, b;
    bool operator==(const WindowNote&) const = default;
};

// The messages every probe window was sent, by window id.
inline std::map<int, std::vector<WindowNote>>& ProbeNotes() {
    static std::map<int, std::vector<WindowNote>> notes;
    return notes;
}

// Message 34 is the manager's own (the window's layout record when it is
// made); the probe keeps the others.
template <int Id>
class ProbeWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        if (msg != 34) ProbeNotes()[Id].push_back({msg, a, b});
        return 0;
    }
};

// The chat window: every line it was given (37 a line, 115 the second
// hand of message 19), with its colour and kind.
struct ChatNote {
    int msg;
    std::string text;
    uint32_t colour;
    intptr_t kind;
};
inline std::vector<ChatNote>& ChatNotes() {
    static std::vector<ChatNote> notes;
    return notes;
}
class ChatProbe : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) override {
        if ((msg == 37 || msg == 115) && a)
            ChatNotes().push_back({msg, reinterpret_cast<const char*>(a), static_cast<uint32_t>(b), c});
        return 0;
    }
};

// The game state's requests go to `sent` instead of a connection.
class RecordingStateHost : public GameModeStateHost {
public:
    void SendPacket(const std::vector<uint8_t>& packet) override { sent.push_back(packet); }
    std::vector<Bytes> sent;
};

// A packet: id, then (for variable-length ones) the length patched in by Done.
class PacketBuilder {
public:
    explicit PacketBuilder(uint16_t id, bool variable = true) : variable_(variable) {
        w.U16(id);
        if (variable) w.U16(0);
    }
    Bytes Done() {
        Bytes bytes = w.Bytes();
        if (variable_) {
            bytes[2] = static_cast<uint8_t>(bytes.size());
            bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
        }
        return bytes;
    }
    ByteWriter w;

private:
    bool variable_;
};

class ItemPacketTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadMsgStringTable(0);
        std::string table;
        for (int n = 0; n < kMsgStringCount; ++n) table += MessageText(n) + "#\r\n";
        dir.Write("data/msgStringTable.txt", table);
        LoadMsgStringTable(1);
        SetGameStateHost(&host);
        ProbeNotes().clear();
        ChatNotes().clear();
        UIWindowMgr::RegisterWindowClass(kChatWindow, [] { return new ChatProbe; });
        UIWindowMgr::GetInstance().MakeWindow(kChatWindow);
        ClearItems();
    }
    void TearDown() override {
        ClearItems();
        for (int id : probed_) UIWindowMgr::RegisterWindowClass(id, nullptr);
        UIWindowMgr::RegisterWindowClass(kChatWindow, nullptr);
        UIWindowMgr::ResetInstance();
        SetGameStateHost(nullptr);
        LoadMsgStringTable(0);
    }

    static std::string MessageText(int n) {
        switch (n) {
            case 911: case 912: case 913: case 914: return "M" + std::to_string(n) + " %s";
            case 3271: case 3272: return "M" + std::to_string(n) + " %s +%d %s";
            case 3032: return " %.1f/%.1f/%.1f";
            case 3143: case 3144: return "%s%s";
            default: {
                // A number with a built-in format keeps it (the table refuses another).
                const char* builtIn = GetMsgStringEntry(n);
                return MsgFormatSignature(builtIn).empty() ? "M" + std::to_string(n) : std::string(builtIn);
            }
        }
    }

    static void ClearItems() {
        CGameState& s = GetGameState();
        s.ClearInventoryAndEquip();
        s.ClearCostumeEquipItems();
        s.ClearCartList();
        s.ClearStorageList();
        s.ClearEquipSet5();
        s.ClearEquipSet6();
        s.m_identity.ammunitionIndex = 0;
        s.m_extraTenSlotSets.set5AmmoIndex = 0;
        s.m_pet.itemIndex = -1;
        s.m_autoFeed.pet = 0;
        for (ItemInfo& r : s.m_mailAttachments.items) r.Clear();
        for (ItemInfo& r : s.m_tenSlotSets.partnerExchangeOffer) r.Clear();
    }

    template <int Id>
    void Probe() {
        UIWindowMgr::RegisterWindowClass(Id, [] { return new ProbeWindow<Id>; });
        probed_.push_back(Id);
    }

    // Through the receive loop's dispatch, as a received packet goes.
    void Dispatch(const Bytes& packet) { mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    // The handler of the packet's id alone: false when the packet is too short.
    bool Handle(const uint8_t* packet, int length) {
        const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
        const packets::PacketRoute* route = packets::GameModePacketTable().Find(id);
        EXPECT_NE(route, nullptr) << std::hex << id;
        return route && route->handler(mode, packet, length, route->form);
    }
    bool Handle(const Bytes& packet) { return Handle(packet.data(), static_cast<int>(packet.size())); }

    static constexpr int kChatWindow = 1;
    std::vector<std::string> ChatTexts() const {
        std::vector<std::string> texts;
        for (const ChatNote& line : ChatNotes()) texts.push_back(line.text);
        return texts;
    }
    std::string LastChat() const {
        const auto texts = ChatTexts();
        return texts.empty() ? std::string() : texts.back();
    }

    ItemInfo Inventory(int32_t index) const {
        ItemInfo item;
        GetGameState().GetInventoryItemByIndex(item, index);
        return item;
    }

    TempDir dir{true};
    RecordingStateHost host;
    QueuedConnection queued;
    CGameMode mode{queued.connection};

private:
    std::vector<int> probed_;
};

// Normal (34-byte) and equipment (67-byte) records.
inline void NormalRecord(ByteWriter& w, int16_t index, uint32_t itemId, int16_t count, uint32_t worn = 0,
                         uint8_t flags = 1) {
    w.I16(index);
    w.U32(itemId);
    w.U8(0);
    w.I16(count);
    w.U32(worn);
    for (int c = 0; c < 4; ++c) w.U32(0);
    w.U32(0);
    w.U8(flags);
}

inline void EquipRecord(ByteWriter& w, int16_t index, uint32_t itemId, uint32_t locations, uint32_t worn,
                        const std::vector<int16_t>& optionIds = {}, uint8_t flags = 1, uint8_t refine = 0) {
    w.I16(index);
    w.U32(itemId);
    w.U8(4);
    w.U32(locations);
    w.U32(worn);
    w.U8(refine);
    for (int c = 0; c < 4; ++c) w.U32(0);
    w.U32(0);
    w.U16(0);
    w.U16(0);
    w.U8(static_cast<uint8_t>(optionIds.size()));
    for (size_t o = 0; o < 5; ++o) {
        const int16_t id = o < optionIds.size() ? optionIds[o] : 0;
        w.I16(id);
        w.I16(static_cast<int16_t>(id * 10));
        w.U8(static_cast<uint8_t>(id));
    }
    w.U8(flags);
}

}  // namespace tal::test
