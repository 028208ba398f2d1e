/*
 * Turns a chat line that starts with an effect word into the packets sent back to the speaker.
 * SplitEffectWord parses the line for both IsEffectWord, which looks at the word alone, and
 * EffectWordReply, which acts on word and number. The caller must keep the same EffectWalk from
 * call to call, since it holds both the start of the next batch and the ids shown last.
 */
#include "PracticeEffectWords.h"

#include "foundation/ByteWriter.h"
#include "network/NoticePackets.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace tal::practice {

namespace {

// The word, then an optional number after one space.
struct EffectWordParts {
    std::string word;
    std::optional<int> number;
    bool malformed = false;
};

EffectWordParts SplitEffectWord(const std::string& line) {
    EffectWordParts parts;
    const size_t space = line.find(' ');
    parts.word = line.substr(0, space);
    if (space == std::string::npos) return parts;
    const std::string rest = line.substr(space + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // The whole rest of the line has to be one number: "16" passes, while "16 ", "x", the empty
    // rest after a trailing space and 60001 are malformed.
    if (error != std::errc{} || end != rest.data() + rest.size() || value < 0 || value > kEffectIdMost)
        parts.malformed = true;
    else
        parts.number = value;
    return parts;
}

}  // namespace

// A word with a malformed number still counts, so that EffectWordReply can answer with the range
// of ids.
bool IsEffectWord(const std::string& line) {
    const std::string word = SplitEffectWord(line).word;
    return word == "!effect" || word == "!effectmob" || word == "!effects";
}

std::vector<uint8_t> BuildActorEffect(uint32_t actorId, int32_t effectId) {
    ByteWriter w;
    w.U16(kActorEffectNotice);
    w.U32(actorId);
    w.I32(effectId);
    return w.Bytes();
}

std::vector<uint8_t> BuildActorEffectRemoved(uint32_t actorId, int32_t effectId) {
    ByteWriter w;
    w.U16(kActorEffectRemoved);
    w.U32(actorId);
    w.I32(effectId);
    return w.Bytes();
}

std::vector<std::vector<uint8_t>> EffectWordReply(const std::string& line, const EffectWordTargets& targets,
                                                  EffectWalk& walk) {
    const EffectWordParts parts = SplitEffectWord(line);
    std::vector<std::vector<uint8_t>> out;
    auto say = [&](const std::string& text) { out.push_back(tal::net::BuildServerText(text)); };
    if (parts.malformed) {
        say("Effect ids run from 0 to " + std::to_string(kEffectIdMost) + ".");
        return out;
    }
    if (parts.word == "!effects") {
        if (parts.number) walk.next = *parts.number;
        // A start above 1936, whether typed or left by the last batch, wraps to 0.
        if (walk.next > kEffectWalkLast) walk.next = kEffectWalkFirst;
        // Runs before shownFirst and shownLast are overwritten below, or the old batch could no
        // longer be removed. Before the first batch shownFirst is -1 and the loop does nothing.
        for (int id = walk.shownFirst; id >= 0 && id <= walk.shownLast; ++id)
            out.push_back(BuildActorEffectRemoved(targets.speaker, id));
        const int first = walk.next;
        // A walk from 0 shows 0 to 3, then 4 to 7; its last batch is 1936 alone, as the cap cuts
        // 1939 down.
        const int last = std::min(first + kEffectWalkStep - 1, kEffectWalkLast);
        for (int id = first; id <= last; ++id) out.push_back(BuildActorEffect(targets.speaker, id));
        walk.shownFirst = first;
        walk.shownLast = last;
        walk.next = last + 1;
        say("Effects " + std::to_string(first) + " to " + std::to_string(last) + " of " +
            std::to_string(kEffectWalkLast) + (walk.next > kEffectWalkLast ? "; the walk starts again." : "; say !effects for the next."));
        return out;
    }
    if (!parts.number) {
        say("Say " + parts.word + " and an effect id, as in " + parts.word + " 16.");
        return out;
    }
    const bool onMonster = parts.word == "!effectmob";
    const uint32_t target = onMonster ? targets.nearestMonster : targets.speaker;
    if (target == 0) {
        say("No monster is near.");
        return out;
    }
    out.push_back(BuildActorEffect(target, *parts.number));
    say("Effect " + std::to_string(*parts.number) + (onMonster ? " on the nearest monster." : " on you."));
    return out;
}

}  // namespace tal::practice
