/*
 * Records game packets with time stamps into a chunked file and feeds them back against a clock.
 * While recording, OpenFile, Flush with kFlushStart, BeginRecords and then RecordPacket append
 * through a buffer, and CloseFile rewrites the info chunk and directory with the final figures.
 * For playback OpenFile loads the whole file, Rewind finds the first record, AdvanceClock moves
 * the clock once a frame and NextPacket hands out due records. Both directions share fileOffset_
 * and recordsHandled_: the end of the file and the records written in one, the read position and
 * the records played in the other.
 */
#include "network/CReplayMgr.h"

#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "network/CPacketLengthTable.h"
#include "network/ReplayScramble.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>
#include <limits>

int32_t g_replayPlaying = 0;

namespace {

using namespace tal::replay;

// Must exceed the highest id in kCachedIds, here 0x099B or 2459, because the cache is indexed by
// id.
constexpr int kCacheSize = 2932;
constexpr int kCachedIds[] = {0x01D6, 0x099B};
constexpr int kChatIds[] = {0x008D, 0x008E, 0x0097, 0x0109, 0x017F, 0x02DC};
// Records are written in blocks of about this size rather than one by one.
constexpr size_t kPendingLimit = 64 * 1024;

constexpr float kSpeeds[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f};
constexpr float kSpeedFactors[] = {1.4f, 1.2f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f};

// Pads with zeros; a text as long as the field or longer is cut and leaves no terminator.
void CopyText(uint8_t* field, size_t width, const char* text) {
    size_t len = strnlen(text, width);
    std::memset(field, 0, width);
    std::memcpy(field, text, len);
}

}  // namespace

CReplayMgr& CReplayMgr::GetInstance() {
    static CReplayMgr instance;
    return instance;
}

CReplayMgr::CReplayMgr() : cache_(kCacheSize) {
    for (int id : kCachedIds) cache_[static_cast<size_t>(id)].enabled = true;
    lastTime_ = tal::platform::TimeGetTime();
    header_.options.fill(1);
}

CReplayMgr::~CReplayMgr() { CloseFile(); }

void CReplayMgr::SetState(int32_t state) {
    switch (state) {
    case kIdle:
    case kRecording:
    case kRecordingPaused:
        state_ = state;
        g_replayPlaying = 0;
        break;
    // Loaded and paused playback also count as playing: AdvanceClock and IsWindowBlocked test this
    // flag first, not the state.
    case kLoaded:
    case kPlaying:
    case kPlayingPaused:
        state_ = state;
        g_replayPlaying = 1;
        break;
    case 5: state_ = kLoaded; break;
    default: state_ = kIdle; break;
    }
}

// Keeps the options but drops everything else about the file. The writer closes without a flush
// and pending bytes are lost, so a recording to keep goes through CloseFile first.
void CReplayMgr::ResetHeader() {
    auto options = header_.options;
    header_ = tal::ReplayHeader{};
    header_.options = options;
    recordsHandled_ = 0;
    fileOffset_ = 0;
    fileMode_ = -1;
    writer_.Close();
    image_ = tal::ReplayImage{};
    readOpen_ = false;
    pending_.clear();
}

// The date and time words also key the scrambling, so they must be set before the first chunk is
// written and stay the same until the file is closed.
bool CReplayMgr::SetHeader(uint32_t dateWord, uint32_t timeWord, const char* charName, const char* mapName,
                           int32_t mapValue, int32_t mapId, int32_t cellX, int32_t cellY, int32_t direction,
                           int32_t serviceType, int32_t serverType, int32_t sex) {
    if (!charName || !mapName) return false;
    header_.dateWord = dateWord;
    header_.timeWord = timeWord;
    CopyText(header_.charName.data(), header_.charName.size(), charName);
    CopyText(header_.mapName.data(), header_.mapName.size(), mapName);
    header_.mapValue = mapValue;
    header_.mapId = mapId;
    header_.cellX = cellX;
    header_.cellY = cellY;
    header_.direction = direction;
    header_.serviceType = serviceType;
    header_.serverType = serverType;
    header_.sex = sex;
    header_.signature = header_.signatureCopy = kFinalSignature;
    return true;
}

void CReplayMgr::SetExtraData(const uint8_t* bytes, size_t length) {
    if (!bytes) return;
    std::memcpy(header_.options.data(), bytes, std::min(length, header_.options.size()));
}

bool CReplayMgr::MatchesServerType(int32_t serverType) const {
    if (serverType == 2) return header_.serverType >= 0 && header_.serverType <= 2;
    return header_.serverType == serverType;
}

bool CReplayMgr::OpenFile(const std::string& path, int32_t mode, bool mustBeNew) {
    // Before fileMode_ and directory_ change, because finishing the previous recording still needs
    // its own values.
    CloseFile();
    fileMode_ = mode;
    if (mode == kModeWrite) {
        // A directory left from an earlier file would point into this one.
        directory_ = tal::ReplayDirectory{};
        if (!(mustBeNew ? writer_.CreateNew(path) : writer_.Create(path))) {
            tal::Logf("replay: cannot create %s", path.c_str());
            return false;
        }
        fileOffset_ = pendingOffset_ = static_cast<uint32_t>(kFirstChunkOffset);
        pending_.clear();
        saveFailed_ = false;
        // startTime_ still belongs to an earlier session until StartClock runs, so no play time is
        // taken from it.
        recordingClock_ = false;
        lastSave_ = tal::platform::TimeGetTime();
        return true;
    }
    if (mode != kModeRead) return false;
    std::string error;
    image_ = tal::ReplayImage{};
    if (!tal::platform::ReadWholeFile(path, image_.bytes)) error = "cannot be read";
    else image_.ReadHeader(error);
    if (!error.empty()) {
        tal::Logf("replay: %s: %s", path.c_str(), error.c_str());
        header_ = tal::ReplayHeader{};
        header_.options.fill(0);
        directory_ = tal::ReplayDirectory{};
        image_ = tal::ReplayImage{};
        return false;
    }
    // Brings in the date and time words that descramble the records. The read position is not set
    // here; Rewind does that.
    header_ = image_.header;
    directory_ = image_.directory;
    readOpen_ = true;
    damageReported_ = false;
    return true;
}

void CReplayMgr::CloseFile() {
    if (writer_.IsOpen()) {
        if (fileMode_ == kModeWrite) Flush(kFlushClose);
        // Flush may stop before its first WriteAt, for instance when there is no info chunk yet;
        // this still writes the buffered records.
        WritePending();
        writer_.Close();
        recordingClock_ = false;
    }
    if (readOpen_) {
        image_ = tal::ReplayImage{};
        readOpen_ = false;
    }
}

bool CReplayMgr::WriteChunk(int id, const std::vector<uint8_t>& bytes, int mode) {
    if (id < 1 || id >= kDirectoryEntries || bytes.empty()) return false;
    std::vector<uint8_t> scrambled = bytes;
    Scramble(scrambled.size(), scrambled.data());
    if (mode == kChunkAppend) {
        // Taken before Append moves it: at 1000, a chunk of 200 bytes gets the entry {id, 200,
        // 1000} and fileOffset_ becomes 1200.
        uint32_t offset = fileOffset_;
        if (!Append(scrambled.data(), scrambled.size())) return false;
        directory_[static_cast<size_t>(id)] = {static_cast<uint16_t>(id), static_cast<uint32_t>(bytes.size()), offset};
        return true;
    }
    int index = FindChunk(id);
    if (index < 0) return false;
    const tal::ReplayChunkEntry& entry = directory_[static_cast<size_t>(index)];
    // A rewrite of another size would spill into the next chunk.
    if (entry.offset == 0 || entry.size != bytes.size()) return false;
    return WriteAt(entry.offset, scrambled);
}

std::vector<uint8_t> CReplayMgr::ReadChunk(int id) const { return readOpen_ ? image_.ReadChunk(id) : std::vector<uint8_t>(); }

int CReplayMgr::FindChunk(int id) const { return tal::FindReplayChunk(directory_, id); }

std::vector<uint8_t> CReplayMgr::BuildInfo() const { return tal::BuildReplayInfo(header_); }

int CReplayMgr::Flush(int kind) {
    header_.recordCount = static_cast<uint32_t>(recordsHandled_);
    header_.endOffset = fileOffset_;
    header_.signature = header_.signatureCopy = kFinalSignature;
    switch (kind) {
    case kFlushStart: {
        directory_[kDirectoryEntries - 1].id = kLastEntryId;
        // Appended once here, so that later saves find the info chunk in the directory and rewrite
        // it in place.
        if (!WriteChunk(kInfoChunk, BuildInfo(), kChunkAppend)) return 0;
        std::vector<uint8_t> head = tal::BuildReplayTextHeader();
        std::vector<uint8_t> block = tal::BuildReplayHeaderBlock(header_);
        head.insert(head.end(), block.begin(), block.end());
        return WriteAt(0, head) ? 1 : 0;
    }
    // A save that is not yet due also gives 1. The unsigned difference stays right when the
    // millisecond counter wraps.
    case kFlushPeriodic:
        // After a failed save no more are tried.
        if (saveFailed_ || tal::platform::TimeGetTime() - lastSave_ < kPeriodicSaveMs) return 1;
        return SaveProgress() ? 1 : 0;
    case kFlushClose:
        if (recordingClock_) UpdateElapsed();
        return WriteChunk(kInfoChunk, BuildInfo(), 0) &&
                       WriteAt(static_cast<uint32_t>(kDirectoryOffset), tal::BuildReplayDirectory(directory_))
                   ? 1
                   : 0;
    default: return 0;
    }
}

// The same call scrambles when recording and restores when playing, so both sides need equal date
// and time words.
bool CReplayMgr::Scramble(size_t length, uint8_t* bytes) const {
    if (!bytes || length == 0) return false;
    tal::ScrambleReplayBody(bytes, length, header_.dateWord, header_.timeWord);
    return true;
}

bool CReplayMgr::IsRecordablePacket(int id) const {
    if (id == kEventRecordId) return true;
    if (!PacketLengthTable().IsRecordable(id)) return false;
    if (std::find(std::begin(kChatIds), std::end(kChatIds), id) != std::end(kChatIds))
        return IsOptionOn(kOptionChat);
    return true;
}

bool CReplayMgr::RecordPacket(size_t length, const uint8_t* packet, int mode) {
    // The id takes two bytes and the record keeps the length in 16 bits.
    if (!packet || length < 2 || length > std::numeric_limits<uint16_t>::max()) return false;
    if (!IsRecordablePacket(packet[0] | packet[1] << 8)) return false;
    if (fileMode_ != kModeWrite || !writer_.IsOpen()) return false;
    uint32_t frame = 0, time = 0;
    // Other modes leave both stamps 0, which makes NextPacket hand the record out at once.
    if (mode == kRecordTimed) {
        frame = static_cast<uint32_t>(frameCount_ - frameCountAtStart_);
        time = tal::platform::TimeGetTime() - startTime_;
    }
    tal::ByteWriter w;
    w.U32(frame);
    w.U32(time);
    w.U16(static_cast<uint16_t>(length));
    w.Raw(packet, length);
    // Only the packet is scrambled: NextPacket has to read the time and length before it touches
    // the body.
    Scramble(length, w.Bytes().data() + kRecordHeaderSize);
    if (!Append(w.Bytes().data(), w.Size())) return false;
    ++recordsHandled_;
    return true;
}

bool CReplayMgr::RecordBytes(const std::vector<uint8_t>& packet, int mode) {
    return RecordPacket(packet.size(), packet.data(), mode);
}

void CReplayMgr::CachePacket(int id, size_t length, const uint8_t* packet) {
    if (id < 0 || id >= kCacheSize || length == 0 || !packet) return;
    CacheEntry& entry = cache_[static_cast<size_t>(id)];
    if (entry.enabled) entry.bytes.assign(packet, packet + length);
}

// Call after Flush with kFlushStart, as SaveProgress rewrites the info chunk, and before the first
// record, as it does nothing once one is counted. Size 0 is enough: playback goes by recordCount,
// and records run on from this offset without a gap, so no chunk may be appended between them.
void CReplayMgr::BeginRecords() {
    if (recordsHandled_ != 0) return;
    directory_[kRecordsChunk] = {kRecordsChunk, 0, fileOffset_};
    // Saved at once: a recording cut at any moment from here on can be read.
    if (fileMode_ == kModeWrite) SaveProgress();
}

bool CReplayMgr::SaveProgress() {
    lastSave_ = tal::platform::TimeGetTime();
    header_.recordCount = static_cast<uint32_t>(recordsHandled_);
    header_.endOffset = fileOffset_;
    if (recordingClock_) UpdateElapsed();
    // Stands in header_ for this save only; the final signature returns below even when the write
    // fails.
    header_.signature = header_.signatureCopy = kProgressSignature;
    // The first WriteAt empties the buffer, so the records are written before the count and
    // directory that refer to them.
    const bool saved = WriteChunk(kInfoChunk, BuildInfo(), 0) &&
                       WriteAt(static_cast<uint32_t>(kDirectoryOffset), tal::BuildReplayDirectory(directory_));
    header_.signature = header_.signatureCopy = kFinalSignature;
    if (!saved) saveFailed_ = true;
    return saved;
}

void CReplayMgr::RecordStartState(const StartStateSource* gameState) {
    for (int id : {0x099B, 0x01D6}) {
        const std::vector<uint8_t>& cached = cache_[static_cast<size_t>(id)].bytes;
        if (!cached.empty()) RecordBytes(cached, kRecordFollows);
    }
    if (!gameState) return;
    for (int id : {0x010F, 0x0235, 0x029D}) {
        std::vector<uint8_t> packet = gameState->GetSkillListPacket(id);
        if (!packet.empty()) RecordBytes(packet, kRecordFollows);
    }
    if (gameState->GetNotifiedValue() != 0) RecordBytes(gameState->MakeReplayStatusPacket(), kRecordFollows);
}

void CReplayMgr::UpdateElapsed() { header_.playTime = tal::platform::TimeGetTime() - startTime_; }

// False covers not playing, all records read, damage and a record not yet due; the read position
// stays put in those cases, so the caller can ask again next frame.
bool CReplayMgr::NextPacket(std::vector<uint8_t>& buffer, int& id) {
    if (state_ != kPlaying || !readOpen_) return false;
    if (static_cast<uint32_t>(recordsHandled_) >= header_.recordCount) return false;
    tal::ReplayRecordHeader record;
    if (!image_.RecordAt(fileOffset_, record) || record.length < 2) {
        ReportDamage("a record is cut short or runs past the end of the file");
        return false;
    }
    // Compared in 64 bits because the clock is signed and the stamp unsigned. At clock 1500 a
    // record stamped 1520 waits.
    if (static_cast<int64_t>(playbackClock_) < static_cast<int64_t>(record.time)) return false;
    const uint8_t* body = image_.bytes.data() + fileOffset_ + kRecordHeaderSize;
    buffer.assign(body, body + record.length);
    Scramble(buffer.size(), buffer.data());
    id = buffer[0] | buffer[1] << 8;
    fileOffset_ += static_cast<uint32_t>(kRecordHeaderSize) + record.length;
    ++recordsHandled_;
    return true;
}

bool CReplayMgr::PlayWindowRecord(std::span<const uint8_t> record) const {
    return windowRecordPlayer_ && windowRecordPlayer_->PlayWindowRecord(record);
}

bool CReplayMgr::RecordsUiEvents() const {
    auto on = [](uint8_t value) { return value != 0; };
    return state_ == kRecording && std::all_of(uiEventSwitches.begin(), uiEventSwitches.end(), on);
}

// Leaves the playback clock alone; starting over also takes ResetCounters, which in turn does not
// move fileOffset_.
void CReplayMgr::Rewind() {
    recordsHandled_ = 0;
    int index = FindChunk(kRecordsChunk);
    fileOffset_ = index < 0 ? 0 : directory_[static_cast<size_t>(index)].offset;
    lastRound_ = false;
}

void CReplayMgr::StartClock() {
    // After a pause the old start stays, so new stamps continue from those already in the
    // recording.
    if (state_ == kRecordingPaused || state_ == kPlayingPaused) return;
    frameCountAtStart_ = frameCount_;
    startTime_ = lastTime_ = tal::platform::TimeGetTime();
    recordingClock_ = fileMode_ == kModeWrite && writer_.IsOpen();
}

int32_t CReplayMgr::ResetCounters() {
    if (state_ != kRecordingPaused && state_ != kPlayingPaused) {
        recordsHandled_ = 0;
        frameCount_ = 0;
        playbackClock_ = 0;
    }
    return state_;
}

int CReplayMgr::AdvanceClock() {
    if (!g_replayPlaying) {
        ++frameCount_;
        return 1;
    }
    uint32_t now = tal::platform::TimeGetTime();
    if (state_ == kLoaded) {
        // Time spent loaded is skipped, so the first playing frame does not jump.
        lastTime_ = now;
        return 1;
    }
    ++frameCount_;
    // Computed in int64 so that no gap or speed can overflow the clock.
    float step = static_cast<float>(now - lastTime_) * speed_;
    // At speed 2.0 a gap of 16 ms adds 32; a step beyond the signed 32-bit range adds 2147483647
    // at most.
    int64_t clock = static_cast<int64_t>(playbackClock_) +
                    (step >= 2147483647.0f ? int64_t{2147483647} : step > 0.0f ? static_cast<int64_t>(step) : 0);
    lastTime_ = now;
    const int64_t total = std::min<int64_t>(header_.playTime, std::numeric_limits<int32_t>::max());
    if (clock < total) {
        playbackClock_ = static_cast<int32_t>(clock);
        return 1;
    }
    // With playTime 10000, clock 9990 and a step of 32, the clock stops at 10000 and 1 is returned
    // while records remain; the next call moves to kLoaded, where NextPacket gives nothing.
    playbackClock_ = static_cast<int32_t>(total);
    // Records stamped within the last frame still get their round.
    if (!lastRound_ && static_cast<uint32_t>(recordsHandled_) < header_.recordCount) {
        lastRound_ = true;
        return 1;
    }
    lastRound_ = false;
    SetState(kLoaded);
    return 0;
}

void CReplayMgr::SpeedUp() {
    // Steps only within the first five speeds, so 4.0 is the top, and 8.0 and 16.0 stay unchanged
    // here and in SlowDown.
    for (size_t i = 0; i + 1 < 5; ++i)
        if (speed_ == kSpeeds[i]) {
            speed_ = kSpeeds[i + 1];
            return;
        }
}

void CReplayMgr::SlowDown() {
    for (size_t i = 1; i < 5; ++i)
        if (speed_ == kSpeeds[i]) {
            speed_ = kSpeeds[i - 1];
            return;
        }
}

int CReplayMgr::GetSpeedIndex() const {
    for (size_t i = 0; i < std::size(kSpeeds); ++i)
        if (speed_ == kSpeeds[i]) return static_cast<int>(i) + 1;
    return 0;
}

float CReplayMgr::GetSpeedInverse() const { return GetSpeedIndex() ? 1.0f / speed_ : 1.0f; }

float CReplayMgr::GetSpeedFactor() const {
    int index = GetSpeedIndex();
    return index ? kSpeedFactors[index - 1] : 1.0f;
}

uint32_t CReplayMgr::GetPlayTimeHMS() const {
    uint32_t seconds = header_.playTime / 1000;
    // Hours in the low 16 bits, minutes in the next 8, seconds in the top 8: 3723000 ms is 1:02:03
    // and gives 0x03020001.
    return (seconds / 3600 & 0xFFFF) | (seconds / 60 % 60) << 16 | (seconds % 60) << 24;
}

bool CReplayMgr::IsWindowBlocked(int windowId) const {
    if (!g_replayPlaying) return false;
    // Windows not listed are blocked, so a new one that should open during playback needs a case
    // here.
    switch (windowId) {
    case 186:
    case 256:
    case 271:
    case 495: return false;
    case 180: return !IsOptionOn(kOptionEquip);
    case 179: return !IsOptionOn(kOptionItem);
    case 181: return !IsOptionOn(kOptionSkill);
    case 184: return !IsOptionOn(kOptionParty);
    case 177: return !IsOptionOn(kOptionStatus);
    default: return true;
    }
}

bool CReplayMgr::Append(const uint8_t* bytes, size_t length) {
    if (!writer_.IsOpen()) return false;
    // Offsets in the file are 32-bit; a longer recording would wrap onto its start.
    if (length > std::numeric_limits<uint32_t>::max() - fileOffset_) return false;
    // Keeps fileOffset_ equal to pendingOffset_ plus the buffered size; offsets handed out count
    // bytes that may not be on disk yet.
    pending_.insert(pending_.end(), bytes, bytes + length);
    fileOffset_ += static_cast<uint32_t>(length);
    return pending_.size() < kPendingLimit || WritePending();
}

bool CReplayMgr::WriteAt(uint32_t offset, const std::vector<uint8_t>& bytes) {
    // The chunk being rewritten may still sit in the buffer; written later, the old bytes would
    // cover the new ones.
    if (!WritePending()) return false;
    return writer_.Seek(offset, 0) && writer_.Write(bytes.data(), bytes.size());
}

bool CReplayMgr::WritePending() {
    if (pending_.empty()) return true;
    bool ok = writer_.Seek(pendingOffset_, 0) && writer_.Write(pending_.data(), pending_.size());
    pending_.clear();
    // Moves on after a failure too, so later blocks still land at the offsets the directory and
    // records assume.
    pendingOffset_ = fileOffset_;
    if (!ok) tal::Logf("replay: a write to the recording failed");
    return ok;
}

void CReplayMgr::ReportDamage(const char* what) {
    // NextPacket meets the same damage each time it is asked; one log line per opened file is
    // enough.
    if (damageReported_) return;
    damageReported_ = true;
    tal::Logf("replay: %s; playback stops here", what);
}
