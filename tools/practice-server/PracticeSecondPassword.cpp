#include "PracticeSecondPassword.h"

#include "foundation/SecureZero.h"

namespace tal::practice {

using namespace tal::net;

std::vector<uint8_t> PracticeSecondPassword::Start(SecondPwdSession& session, uint32_t accountId, uint32_t seed,
                                                   uint32_t echo) {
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
                                                             const uint8_t* packet, int length, uint32_t nextSeed) {
    Reply reply;
    SecondPwdRequest request;
    if (!session.pending || !ReadSecondPwdRequest(packet, length, request) || request.echo != session.echo) {
        reply.close = true;
        return reply;
    }
    std::string digits = Digits(session, request.code);
    std::string fresh = request.secondCode.empty() ? std::string() : Digits(session, request.secondCode);
    const bool right = store_.CheckSecondPassword(accountId, digits);
    session.seed = nextSeed;
    auto settle = [&](bool done) {
        if (done) session.pending = false;
    };
    switch (request.id) {
        case kSecondPwdLogin: {
            SecondPwdDemand demand{kSecondPwdDemand, nextSeed, session.echo, 0, 0};
            if (!right) {
                demand.result = 8;
                reply.close = ++session.failures >= kMaxFailures;
            }
            settle(right);
            reply.packet = BuildSecondPwdDemand(demand);
            break;
        }
        case kSecondPwdCheck:
            settle(right);
            reply.packet = BuildSecondPwdAnswer(kSecondPwdCheckAnswer, right ? 0 : 1, nextSeed);
            break;
        case kSecondPwdCreate: {
            const bool made = !store_.HasSecondPassword(accountId) && store_.SetSecondPassword(accountId, digits);
            reply.changed = made;
            settle(made);
            reply.packet = BuildSecondPwdAnswer(kSecondPwdCreateAnswer, made ? 0 : 1, nextSeed);
            break;
        }
        case kSecondPwdChange: {
            const bool changed = right && store_.SetSecondPassword(accountId, fresh);
            reply.changed = changed;
            settle(changed);
            reply.packet = BuildSecondPwdAnswer(kSecondPwdChangeAnswer, changed ? 0 : 1, nextSeed);
            break;
        }
        default:  // not used any more
            if (right) store_.DropSecondPassword(accountId);
            reply.changed = right;
            settle(right);
            reply.packet = BuildSecondPwdAnswer(kSecondPwdUnusedAnswer, right ? 0 : 1, nextSeed);
            break;
    }
    tal::SecureZero(digits.data(), digits.size());
    tal::SecureZero(fresh.data(), fresh.size());
    return reply;
}

}  // namespace tal::practice
