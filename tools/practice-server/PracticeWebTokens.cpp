#include "PracticeWebTokens.h"

#include "foundation/SecureZero.h"
#include "platform/Fs.h"

#include <openssl/rand.h>

namespace tal::practice {

bool IssueWebToken(const std::string& tokenDir, uint32_t accountId, std::array<uint8_t, 16>& token) {
    token.fill(0);
    if (RAND_bytes(token.data(), static_cast<int>(token.size())) != 1) {
        token.fill(0);
        return false;
    }
    if (tokenDir.empty()) return true;
    std::string bytes(token.begin(), token.end());
    const bool written =
        tal::platform::WriteFileAtomically(tokenDir + "/" + std::to_string(accountId), bytes, 0600);
    tal::SecureZero(bytes.data(), bytes.size());
    if (!written) token.fill(0);
    return written;
}

bool WriteWebFacts(const std::string& tokenDir, uint32_t accountId, const WebFacts& facts) {
    if (tokenDir.empty()) return true;
    const std::string text = "name " + facts.name + "\nguild " + std::to_string(facts.guild) + " " +
                             (facts.master ? "1" : "0") + "\nparty " + std::to_string(facts.partyLeader) + "\n";
    return tal::platform::WriteFileAtomically(tokenDir + "/" + std::to_string(accountId) + ".facts", text, 0600);
}

}  // namespace tal::practice
