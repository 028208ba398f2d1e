/*
 * Hands each login a random token and keeps it, beside a short text of facts about the playing
 * character, in the web token folder. Both files are named by the account id and written
 * atomically with mode 0600. With no folder set, nothing is written and that counts as success.
 * TellWebFacts gathers the facts from the clients and guilds and stores them through
 * WriteWebFacts.
 */
#include "PracticeWebTokens.h"

#include "PracticeClient.h"
#include "PracticeGuild.h"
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
    // A token that was not stored is wiped as well, so the caller never holds one that has no
    // file.
    if (!written) token.fill(0);
    return written;
}

bool WriteWebFacts(const std::string& tokenDir, uint32_t accountId, const WebFacts& facts) {
    if (tokenDir.empty()) return true;
    const std::string text = "name " + facts.name + "\nguild " + std::to_string(facts.guild) + " " +
                             (facts.master ? "1" : "0") + "\nparty " + std::to_string(facts.partyLeader) + "\n";
    return tal::platform::WriteFileAtomically(tokenDir + "/" + std::to_string(accountId) + ".facts", text, 0600);
}

void PracticeServer::TellWebFacts() {
    if (options_.webTokenDir.empty()) return;
    for (auto& c : clients_) {
        if (!c->onMap || !c->character || c->socket == tal::platform::kNoSocket) continue;
        const uint32_t charId = static_cast<uint32_t>(c->character->charId);
        WebFacts facts;
        facts.name = c->character->name;
        facts.guild = guilds_.GuildOf(charId);
        facts.master = guilds_.IsMaster(charId);
        // A leader of 0 falls back to the own account, so account 7 alone gets "party 7".
        facts.partyLeader = c->partyLeader ? c->partyLeader : c->accountId;
        // Written only when they change: guild requests come fast.
        if (c->webFacts == facts) continue;
        // Remembered only after a successful write, so a failed one is tried again at the next
        // call.
        if (WriteWebFacts(options_.webTokenDir, c->accountId, facts)) c->webFacts = facts;
    }
}

}  // namespace tal::practice
