/*
 * Runs the second password exchange of a connection: Start opens a session with a seed and an
 * echo, and Answer handles requests until one succeeds. The client sends keypad slots, which
 * Digits turns into digits with the session's seed and key_. The session carries seed, echo and
 * failure count from one request to the next, while the password itself stays with the store.
 */
#include "PracticeSecondPassword.h"

#include "foundation/SecureZero.h"

namespace tal::practice {

using namespace tal::net;

std::vector<uint8_t> PracticeSecondPassword::Start(SecondPwdSession& session, uint32_t accountId, uint32_t seed,
                                                   uint32_t echo) {
    // Clears the failures and any earlier exchange, even when no password is asked and the empty
    // result sends nothing.
    session = {};
    if (!store_.AsksSecondPassword(accountId)) return {};
    session.pending = true;
    session.seed = seed;
    session.echo = echo;
    SecondPwdDemand demand;
    demand.id = kSecondPwdDemand;
    demand.seed = seed;
    demand.echo = echo;
    // 1: type it; 4: make one.
    demand.result = store_.HasSecondPassword(accountId) ? 1 : 4;
    return BuildSecondPwdDemand(demand);
}

std::string PracticeSecondPassword::Digits(const SecondPwdSession& session, const std::string& code) const {
    return DigitsOfSlotCode(MakeSecondPwdPermutation(session.seed, key_), code);
}

PracticeSecondPassword::Reply PracticeSecondPassword::Answer(SecondPwdSession& session, uint32_t accountId,
                                                             const uint8_t* packet, int length, uint32_t nextSeed,
                                                             const StoreChange& change) {
    Reply reply;
    SecondPwdRequest request;
    // A session already settled or never started ends here too, so a second request after a
    // success closes the connection.
    if (!session.pending || !ReadSecondPwdRequest(packet, length, request) || request.echo != session.echo) {
        reply.close = true;
        return reply;
    }
    // Both codes were entered under the seed sent last, so they must be translated before
    // session.seed moves on to nextSeed.
    std::string digits = Digits(session, request.code);
    std::string fresh = request.secondCode.empty() ? std::string() : Digits(session, request.secondCode);
    // Every request but the making of one proves the code it brings; each
    // wrong code counts, or a keypad could be tried through on one connection.
    const bool checks = request.id != kSecondPwdCreate;
    const bool right = checks && store_.CheckSecondPassword(accountId, digits);
    if (checks && !right) reply.close = ++session.failures >= kMaxFailures;
    session.seed = nextSeed;
    auto settle = [&](bool done) {
        // A failure leaves the session pending, so the client can try again under the new seed.
        if (done) session.pending = false;
    };
    switch (request.id) {
        case kSecondPwdLogin: {
            SecondPwdDemand demand{kSecondPwdDemand, nextSeed, session.echo, 0, 0};
            if (!right) demand.result = 8;
            settle(right);
            reply.packet = BuildSecondPwdDemand(demand);
            break;
        }
        case kSecondPwdCheck:
            settle(right);
            reply.packet = BuildSecondPwdAnswer(kSecondPwdCheckAnswer, right ? 0 : 1, nextSeed);
            break;
        case kSecondPwdCreate: {
            // Making one never replaces a password already there; that takes kSecondPwdChange and
            // the old code.
            const bool made = !store_.HasSecondPassword(accountId) &&
                              change([&] { return store_.SetSecondPassword(accountId, digits); });
            settle(made);
            reply.packet = BuildSecondPwdAnswer(kSecondPwdCreateAnswer, made ? 0 : 1, nextSeed);
            break;
        }
        case kSecondPwdChange: {
            // A wrong old code stops here, before change is called.
            const bool changed = right && change([&] { return store_.SetSecondPassword(accountId, fresh); });
            settle(changed);
            reply.packet = BuildSecondPwdAnswer(kSecondPwdChangeAnswer, changed ? 0 : 1, nextSeed);
            break;
        }
        default: {  // not used any more
            const bool dropped = right && change([&] {
                store_.DropSecondPassword(accountId);
                return true;
            });
            settle(dropped);
            reply.packet = BuildSecondPwdAnswer(kSecondPwdUnusedAnswer, dropped ? 0 : 1, nextSeed);
            break;
        }
    }
    // The cases break instead of returning, so that the plain digits are wiped whichever request
    // was answered.
    tal::SecureZero(digits.data(), digits.size());
    tal::SecureZero(fresh.data(), fresh.size());
    return reply;
}

}  // namespace tal::practice
