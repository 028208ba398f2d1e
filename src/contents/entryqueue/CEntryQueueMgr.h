#pragma once
// The battleground entry queues: the queue list the Lua data defines, the
// queue the player looks at or waits in, the requests about it and the
// server's replies turned into windows, chat lines, boxes and sounds.
// Main thread only.
#include "contents/entryqueue/EntryQueueInfo.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct lua_State;

class CEntryQueueMgr {
public:
    static constexpr size_t kNameBytes = 24;

    static constexpr int kQueueListWnd = 157;
    static constexpr int kStandByWnd = 209;
    static constexpr int kRequestWnd = 210;
    static constexpr int kHelpWnd = 211;

    // Modes of the join request.
    static constexpr uint16_t kJoinAlone = 1;
    static constexpr uint16_t kJoinParty = 2;
    static constexpr uint16_t kJoinGuild = 4;
    static constexpr uint8_t kAccept = 1;
    static constexpr uint8_t kDecline = 2;

    // False when an instance exists already. Runs the Lua data's
    // ReadEntryQueueList, which fills the map through AddEntryQueue.
    static bool CreateInstance();
    static void DestroyInstance();
    // Null before creation and after destruction.
    static CEntryQueueMgr* GetInstance();
    // The program's one map; its records go with the manager.
    static EntryQueueMap& GetMap();

    virtual ~CEntryQueueMgr();

    // Runs ReadEntryQueueList again; ids already known keep their records.
    void Reload();
    // Deletes every record, and the ids with them (no record is left dangling).
    void ReleaseRecords();

    void SendJoinRequest(uint16_t mode, std::string_view queueName);
    void SendCancelWaiting();
    void SendRequestAnswer(uint8_t answer);
    void SendCurrentQueueName();
    void SendNameAndByte(uint8_t value, std::string_view name);

    // The replies, each the whole packet; false when it is shorter than its
    // layout (nothing happens then).
    bool OnJoinResult(std::span<const uint8_t> packet);
    bool OnQueueStatus(std::span<const uint8_t> packet);
    bool OnCancelResult(std::span<const uint8_t> packet);
    bool OnIgnoredNotice(std::span<const uint8_t> packet);
    bool OnRequestError(std::span<const uint8_t> packet);
    bool OnReadyNotice(std::span<const uint8_t> packet);
    bool OnForwardNotice(std::span<const uint8_t> packet);
    bool OnQueueReset(std::span<const uint8_t> packet);

    // A 24-byte block as the replay keeps it; kept terminated, at most 23 bytes.
    void SetLastQueueName(std::string_view block);
    void SetEchoName(std::string_view block);
    // The record of an id, or null.
    EntryQueueInfo* Find(int32_t id) const;
    // The first record in id order, or null.
    EntryQueueInfo* First() const;

    char lastQueueName[kNameBytes] = {};
    char echoName[kNameBytes] = {};
    EntryQueueInfo* current = nullptr;  // a record of the map, not owned
    uint8_t waiting = 0;

private:
    CEntryQueueMgr() = default;
    void ReadList();
    void ChatLine(int message, uint32_t colour) const;
    static void Box(int message);
    static bool Toggle(int windowId);
};

// The Lua C function of the main state: 17 arguments, one queue.
int AddEntryQueue(lua_State* L);

namespace tal {

// What the stand-by window (209) shows of the queue waited in; the window
// class implements it.
class EntryQueueStandByView {
public:
    virtual ~EntryQueueStandByView() = default;
    virtual void SetInfo(const std::string& name, int needed, int position) = 0;
    // The values last given, for a replay being recorded; false before any.
    virtual bool GetInfo(std::string&, int&, int&) const { return false; }
};

// What the queue list window (157) tells a replay being recorded: the row chosen.
class EntryQueueListView {
public:
    virtual ~EntryQueueListView() = default;
    virtual int GetSelectedRow() const = 0;
};

// At most max - 1 bytes of text up to its first zero, never ending inside a
// double-byte character of the code page.
std::string EntryQueueCut(std::string_view text, size_t max);

// The creation step and the Lua function, installed before start-up runs.
void InstallEntryQueueMgr();

}  // namespace tal
