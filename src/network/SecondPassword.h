#pragma once
// The second password: the values the login mode keeps for the keypad
// windows, the keypad's slot permutation (the client and the server derive
// it from the same seed with the same generator) and the packets of the
// keypad's requests and the server's answers.
//
// The slot code only keeps the digits from a casual look at the traffic:
// whoever knows the generator and sees the seed recovers them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CConnection;

namespace tal::net {

// The generator's fixed pair; the server that decodes the slot codes must use the same.
constexpr uint32_t kSecondPwdMultiplier = 1664525u;
constexpr uint32_t kSecondPwdIncrement = 1013904223u;
struct SecondPwdKey {
    uint32_t multiplier = kSecondPwdMultiplier;
    uint32_t increment = kSecondPwdIncrement;
};

// The pair as the client uses it: the built-in one, or the DWORD values
// "SlotCodeMultiplier" and "SlotCodeIncrement" under this registry key
// (HKEY_LOCAL_MACHINE) for a server that uses another.
constexpr const char* kSecondPwdKeyPath = "Software\\Vestmar Soft\\Talvenor\\SecondPassword";
SecondPwdKey LoadSecondPwdKey();

constexpr int kSecondPwdLength = 4;

// Requests (from the keypad) and answers (to the login mode).
constexpr uint16_t kSecondPwdLogin = 0x08B8;
constexpr uint16_t kSecondPwdDemand = 0x08B9;
constexpr uint16_t kSecondPwdCreate = 0x08BA;
constexpr uint16_t kSecondPwdCreateAnswer = 0x08BB;
constexpr uint16_t kSecondPwdCheck = 0x08BC;
constexpr uint16_t kSecondPwdCheckAnswer = 0x08BD;
constexpr uint16_t kSecondPwdChange = 0x08BE;
constexpr uint16_t kSecondPwdChangeAnswer = 0x08BF;
constexpr uint16_t kSecondPwdUnused = 0x08C3;
constexpr uint16_t kSecondPwdUnusedAnswer = 0x08C4;
constexpr uint16_t kSecondPwdUsedAnswer = 0x08C6;
constexpr uint16_t kSecondPwdDemandWithTries = 0x0AE9;

class CSecondPwdRandom {
public:
    CSecondPwdRandom(uint32_t seed, SecondPwdKey key = {}) : state_(seed), key_(key) {}
    virtual ~CSecondPwdRandom() = default;
    // state = state * multiplier + increment (mod 2^32); the new state mod bound.
    uint32_t Draw(uint32_t bound);

private:
    uint32_t state_;
    SecondPwdKey key_;
};

// Entry i: the digit shown in keypad slot i.
using SecondPwdPermutation = std::array<uint8_t, 10>;
SecondPwdPermutation MakeSecondPwdPermutation(uint32_t seed, SecondPwdKey key = {});
// The server's side: four slot characters back to the digits; empty when a
// character is not a slot index.
std::string DigitsOfSlotCode(const SecondPwdPermutation& permutation, const std::string& code);

// The values the login mode keeps and the keypad windows read.
struct SecondPwdValues {
    bool SecondPwdRegistering = false;
    int SecondPwdState = 0;
    uint32_t SecondPwdSeed = 0;
    uint32_t SecondPwdEcho = 0;
    int SecondPwdAction = 0;
    int failures = 0;  // wrong passwords in a row (0x08B9 result 8)
    SecondPwdKey key;
    // The connection the keypad's requests go to: the login mode's.
    CConnection* connection = nullptr;
};
SecondPwdValues& GetSecondPwdValues();

// A keypad request: u16 id, u32 echo, the slot codes (four characters each).
// Empty when a code is not four characters.
std::vector<uint8_t> BuildSecondPwdRequest(uint16_t id, uint32_t echo, const std::string& code,
                                           const std::string& secondCode = {});

// 0x08B9 (12 bytes) and 0x0AE9 (13: the tries left at byte 12).
struct SecondPwdDemand {
    uint16_t id = 0;
    uint32_t seed = 0;
    uint32_t echo = 0;
    uint16_t result = 0;
    uint8_t triesLeft = 0;
};
bool ReadSecondPwdDemand(const uint8_t* packet, int length, SecondPwdDemand& demand);
// The answers to the keypad's requests: u16 id, u16 result, u32 seed (8 bytes);
// 0x08C6 is 4 bytes (id, result) and leaves the seed at 0.
struct SecondPwdAnswer {
    uint16_t id = 0;
    uint16_t result = 0;
    uint32_t seed = 0;
    bool hasSeed = false;
};
bool ReadSecondPwdAnswer(const uint8_t* packet, int length, SecondPwdAnswer& answer);
bool IsSecondPwdPacket(uint16_t id);
bool IsSecondPwdRequest(uint16_t id);

// The server's side (the practice server and the tests).
std::vector<uint8_t> BuildSecondPwdDemand(const SecondPwdDemand& demand);
std::vector<uint8_t> BuildSecondPwdAnswer(uint16_t id, uint16_t result, uint32_t seed);
// A request read back: its id, echo and slot codes.
struct SecondPwdRequest {
    uint16_t id = 0;
    uint32_t echo = 0;
    std::string code, secondCode;
};
bool ReadSecondPwdRequest(const uint8_t* packet, int length, SecondPwdRequest& request);

}  // namespace tal::net
