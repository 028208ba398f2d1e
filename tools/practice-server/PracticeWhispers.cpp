/*
 * Passes a whisper to the character it names, or lets the hermit answer it. WhisperSaid looks
 * first among the other characters on the map, then at the hermit, and otherwise reports that
 * nobody was found. The sender gets result 0 in the first two cases and 1 in the last.
 */
#include "PracticeWhispers.h"

#include "PracticeClient.h"
#include "PracticeNotices.h"
#include "PracticeRequests.h"

#include "network/GamePackets.h"
#include "network/NoticePackets.h"

namespace tal::practice {

std::string HermitGreeting() { return "Psst. Over here, by the old mill. Whisper back if you can hear me."; }

std::string HermitAnswer(const std::string& heard) {
    // Cut by bytes: of a 300-byte whisper the first 120 are echoed.
    const std::string echo = heard.substr(0, 120);
    return "\"" + echo + "\", you say? The wind carries words far on this meadow.";
}

std::vector<uint8_t> HermitWhisper(const std::string& text) {
    return tal::net::BuildWhisperReceived({kHermitName, 0, text.substr(0, tal::net::kMaxChatText)});
}

// ---- The whispers of a player on the map ----
namespace {

void WhisperSaid(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    tal::net::WhisperRequest whisper;
    if (!tal::net::ReadWhisperRequest(r.p, r.n, whisper) || !client.ready) return;
    // The sender is passed over, so a whisper to one's own name is not delivered here. A player
    // who bears the hermit's name is found before him.
    for (auto& other : server.Clients())
        if (other.get() != &client && other->onMap && other->ready && other->character->name == whisper.name) {
            server.Queue(*other, WhisperFor(client.character->name, whisper));
            return server.Queue(client, tal::net::BuildWhisperResult(0));
        }
    if (server.Options().hermit && whisper.name == kHermitName) {
        server.Queue(client, tal::net::BuildWhisperResult(0));
        return server.Queue(client, HermitWhisper(HermitAnswer(whisper.text)));
    }
    server.Queue(client, tal::net::BuildWhisperResult(1));
    return server.Queue(client, NobodyToWhisper(whisper.name));
}

}  // namespace

void AddWhisperRequests(RequestTable& table) {
    table.Add(tal::net::kWhisperRequest, WhisperSaid);
}

}  // namespace tal::practice
