/*
 * Builds the form fields the party works send, then posts them and records the outcome. Text
 * values are converted to UTF-8 here, while plain values and the token go in as given. The reply
 * is written only when the post succeeds.
 */
#include "contents/adventureragency/PartyWorkFields.h"

#include "contents/http/CCURLMgr.h"

namespace tal::partyboard {

// The cast keeps the 32 bits, so -1 goes out as 4294967295.
std::string Unsigned(int32_t id) { return tal::web::IdText(static_cast<uint32_t>(id)); }

std::string Signed(int32_t value) { return tal::web::NumberText(value); }

tal::web::FormField Text(const char* name, const std::string& ansi) {
    return {name, CCURLMgr::AnsiToUtf8(ansi), tal::web::FormField::kText};
}

tal::web::FormField Plain(const char* name, std::string value) {
    return {name, std::move(value), tal::web::FormField::kText};
}

tal::web::FormField Token(const std::string& token) { return {"AuthToken", token, tal::web::FormField::kBytes}; }

void PostAndKeep(const std::string& url, const std::vector<tal::web::FormField>& fields, const char* file,
                 int line, const char* done, const char* failed, std::string& reply, AsyncWorkResult& result) {
    const tal::web::PostOutcome out = tal::web::PostForm(url, fields);
    if (!out.Succeeded()) {
        // reply is left untouched on this path, whether or not a message is set.
        if (failed) result = AsyncWorkResult{line, file, failed, false};
        return;
    }
    // Kept as it came: escaped and raw texts decode alike only before the
    // conversion, which the reply readers make per text.
    reply = out.body;
    result = AsyncWorkResult{line, file, done, true};
}

}  // namespace tal::partyboard
