#pragma once
// Start-up singleton that owns the packet-id sequence.
class CReassemblyPacketMgr {
public:
    // Makes the manager and the sequence; false when a manager exists already
    // or a sequence exists that it did not make (then nothing new is left).
    static bool CreateInstance();
    // Destroys the sequence, then the manager.
    static void DestroyInstance();
    static CReassemblyPacketMgr* GetInstance();

private:
    bool hasSequence_ = false;
};
