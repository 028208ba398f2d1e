#pragma once
// The replay recorder and player: writes received packets with their times
// into a replay file, and hands them back on a playback clock that runs from
// a quarter to four times real time.
#include "network/ReplayFormat.h"
#include "platform/Fs.h"

#include <cstddef>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// 1 while a replay is loaded or playing (states 6-8), 0 otherwise.
extern int32_t g_replayPlaying;

class CReplayMgr {
public:
    enum State : int32_t {
        kIdle = 1,
        kRecording = 2,
        kRecordingPaused = 3,
        kLoaded = 6,
        kPlaying = 7,
        kPlayingPaused = 8,
    };
    static constexpr int32_t kModeWrite = 31;
    static constexpr int32_t kModeRead = 32;
    static constexpr int kChunkAppend = 14;
    static constexpr int kRecordFollows = 41;  // plays back with the record before it
    static constexpr int kRecordTimed = 42;
    static constexpr int kFlushStart = 11;
    static constexpr int kFlushPeriodic = 12;
    static constexpr int kFlushClose = 13;
    static constexpr uint16_t kEventRecordId = 0x08AE;
    // A recording saves its information chunk and directory this often (ms):
    // one cut short (the program killed, the machine off) keeps all but the
    // last few seconds.
    static constexpr uint32_t kPeriodicSaveMs = 5000;
    // The option bytes of the header: the replay option window's ten boxes,
    // saved with the replay. Each says what the recording holds, and so what
    // the windows show while it plays.
    enum Option : int {
        kOptionBasicInfo = 0,
        kOptionEquip = 1,
        kOptionItem = 2,
        kOptionSkill = 3,
        kOptionGuild = 4,
        kOptionParty = 5,
        kOptionChat = 6,
        kOptionShortcut = 7,
        kOptionStatus = 8,
        kOptionAll = 9,
    };

    // What the start of a recording takes from the game state, which
    // implements it (the game state lives above this layer).
    class StartStateSource {
    public:
        virtual ~StartStateSource() = default;
        // A whole packet 0x010F, 0x0235 or 0x029D rebuilt from the skill lists;
        // empty when there is nothing to record.
        virtual std::vector<uint8_t> GetSkillListPacket(int id) const = 0;
        // The value that packet 0x0983 carries.
        virtual int32_t GetNotifiedValue() const = 0;
        virtual std::vector<uint8_t> MakeReplayStatusPacket() const = 0;
    };

    // Plays the window event records (id 0x08AE) back into the windows; the
    // interface implements it (it lives above this layer).
    class WindowRecordPlayer {
    public:
        virtual ~WindowRecordPlayer() = default;
        // False for a record it does not apply.
        virtual bool PlayWindowRecord(std::span<const uint8_t> record) = 0;
    };

    static CReplayMgr& GetInstance();

    CReplayMgr();
    ~CReplayMgr();
    CReplayMgr(const CReplayMgr&) = delete;
    CReplayMgr& operator=(const CReplayMgr&) = delete;

    // 1, 2, 3, 6, 7, 8 as given (the playing flag follows); 5 enters 6 and any
    // other value 1, both leaving the flag alone.
    void SetState(int32_t state);
    int32_t GetState() const { return state_; }

    void ResetHeader();
    bool SetHeader(uint32_t dateWord, uint32_t timeWord, const char* charName, const char* mapName, int32_t mapValue,
                   int32_t mapId, int32_t cellX, int32_t cellY, int32_t direction, int32_t serviceType,
                   int32_t serverType, int32_t sex);
    void SetExtraData(const uint8_t* bytes, size_t length);
    bool MatchesServerType(int32_t serverType) const;
    const tal::ReplayHeader& GetHeader() const { return header_; }
    const tal::ReplayDirectory& GetDirectory() const { return directory_; }

    // Files and chunks.
    // With mustBeNew, a recording is never made over a file that exists.
    bool OpenFile(const std::string& path, int32_t mode, bool mustBeNew = false);
    void CloseFile();
    int32_t GetFileMode() const { return fileMode_; }
    // Appends the chunk (kChunkAppend) or rewrites it in place. The caller's
    // bytes are left as they are.
    bool WriteChunk(int id, const std::vector<uint8_t>& bytes, int mode);
    std::vector<uint8_t> ReadChunk(int id) const;
    int FindChunk(int id) const;
    std::vector<uint8_t> BuildInfo() const;
    int Flush(int kind);
    bool Scramble(size_t length, uint8_t* bytes) const;

    // Recording.
    bool IsRecordablePacket(int id) const;
    bool RecordPacket(size_t length, const uint8_t* packet, int mode);
    bool RecordBytes(const std::vector<uint8_t>& packet, int mode);
    void CachePacket(int id, size_t length, const uint8_t* packet);
    void BeginRecords();
    // Null when there is no game state.
    void RecordStartState(const StartStateSource* gameState);
    void UpdateElapsed();

    // Playing and the clock.
    bool NextPacket(std::vector<uint8_t>& buffer, int& id);
    void Rewind();
    void StartClock();
    int32_t ResetCounters();
    int AdvanceClock();
    void SpeedUp();
    void SlowDown();
    void SetSpeed(float speed) { speed_ = speed; }
    float GetSpeed() const { return speed_; }
    int GetSpeedIndex() const;
    float GetSpeedInverse() const;
    float GetSpeedFactor() const;
    uint32_t GetPlayTimeHMS() const;
    bool IsWindowBlocked(int windowId) const;
    bool IsOptionOn(Option option) const { return header_.options[static_cast<size_t>(option)] != 0; }
    // While a replay plays with the option off, the windows of its group stay out.
    bool PlaybackHides(Option option) const { return g_replayPlaying != 0 && !IsOptionOn(option); }
    // Null stops window records from being played.
    void SetWindowRecordPlayer(WindowRecordPlayer* player) { windowRecordPlayer_ = player; }
    // Hands one window event record of a playback to the interface; false
    // when nothing applies it.
    bool PlayWindowRecord(std::span<const uint8_t> record) const;
    // True while recording with all three window-event switches on.
    bool RecordsUiEvents() const;

    int32_t GetPlaybackClock() const { return playbackClock_; }
    int32_t GetFrameCount() const { return frameCount_; }
    int32_t GetRecordsHandled() const { return recordsHandled_; }
    uint32_t GetFileOffset() const { return fileOffset_; }
    // The game mode moves the start forward by the length of a pause.
    uint32_t GetStartTime() const { return startTime_; }
    void SetStartTime(uint32_t time) { startTime_ = time; }

    // Where the replay control window goes; the option window sets it.
    int32_t controlWindowX = 0;
    int32_t controlWindowY = 0;
    // The three switches that let window events into a recording.
    std::array<uint8_t, 3> uiEventSwitches{1, 1, 1};

private:
    struct CacheEntry {
        bool enabled = false;
        std::vector<uint8_t> bytes;
    };

    // The information chunk (in-progress signature, the play time so far)
    // and the directory; false when a write failed.
    bool SaveProgress();
    bool Append(const uint8_t* bytes, size_t length);
    bool WriteAt(uint32_t offset, const std::vector<uint8_t>& bytes);
    bool WritePending();
    void ReportDamage(const char* what);

    std::vector<CacheEntry> cache_;
    int32_t state_ = kIdle;
    int32_t frameCountAtStart_ = 0;
    uint32_t startTime_ = 0;
    uint32_t lastTime_ = 0;
    int32_t frameCount_ = 0;
    int32_t playbackClock_ = 0;
    float speed_ = 1.0f;
    tal::ReplayHeader header_;
    tal::ReplayDirectory directory_{};
    int32_t fileMode_ = -1;
    tal::platform::WriteFile writer_;
    tal::ReplayImage image_;  // the whole file while one is open for reading
    bool readOpen_ = false;
    uint32_t fileOffset_ = 0;
    int32_t recordsHandled_ = 0;
    // When the last periodic save was made; a failed one stops them.
    uint32_t lastSave_ = 0;
    bool saveFailed_ = false;
    // The clock runs for a recording: its play time is taken at each save.
    bool recordingClock_ = false;
    bool lastRound_ = false;
    bool damageReported_ = false;
    // Records not yet on disk, starting at pendingOffset_.
    std::vector<uint8_t> pending_;
    uint32_t pendingOffset_ = 0;
    WindowRecordPlayer* windowRecordPlayer_ = nullptr;
};
