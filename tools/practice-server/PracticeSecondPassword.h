#pragma once
// The practice server's second password: after the character list an
// account that asks for one is sent the keypad's seed, and nothing but the
// keypad's requests is served until the password is given (or made).
#include "AccountStore.h"
#include "network/SecondPassword.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tal::practice {

// One connection's keypad: the seed last sent (the codes decode by it).
struct SecondPwdSession {
    bool pending = false;
    uint32_t seed = 0;
    uint32_t echo = 0;
    int failures = 0;
};

class PracticeSecondPassword {
public:
    // Wrong codes before the server ends the connection, whichever request
    // brought them.
    static constexpr int kMaxFailures = 3;

    explicit PracticeSecondPassword(AccountStore& store) : store_(store) {}
    void SetKey(tal::net::SecondPwdKey key) { key_ = key; }

    // The demand after the character list; empty for an account that asks for none.
    std::vector<uint8_t> Start(SecondPwdSession& session, uint32_t accountId, uint32_t seed, uint32_t echo);

    struct Reply {
        std::vector<uint8_t> packet;
        bool close = false;  // too many wrong codes
    };
    // Makes a change of the store through its `apply` and answers whether
    // it stands: one that cannot be written is undone.
    using StoreChange = std::function<bool(const std::function<bool()>& apply)>;
    // A keypad request; nextSeed goes with the answer. A change the store
    // does not keep is refused.
    Reply Answer(SecondPwdSession& session, uint32_t accountId, const uint8_t* packet, int length, uint32_t nextSeed,
                 const StoreChange& change);

private:
    std::string Digits(const SecondPwdSession& session, const std::string& code) const;

    AccountStore& store_;
    tal::net::SecondPwdKey key_;
};

}  // namespace tal::practice
