#pragma once
// Form values and outcomes the party works share.
#include <cstdint>
#include <string>
#include <vector>

#include "contents/http/AsyncWorkResult.h"
#include "contents/http/WebForm.h"

namespace tal::partyboard {

// Identifiers travel as unsigned decimal, levels, purposes and pages as signed.
std::string Unsigned(int32_t id);
std::string Signed(int32_t value);
tal::web::FormField Text(const char* name, const std::string& ansi);  // converted to UTF-8
tal::web::FormField Plain(const char* name, std::string value);
tal::web::FormField Token(const std::string& token);                   // 16 bytes whole

// Posts the fields; on a 2xx answer keeps the body (UTF-8; its readers
// convert each text to the service's code page) and marks the result done with `line` and `done`;
// otherwise sets `failed` as the message, or leaves the result as Init set it
// when null.
void PostAndKeep(const std::string& url, const std::vector<tal::web::FormField>& fields, const char* file,
                 int line, const char* done, const char* failed, std::string& reply, AsyncWorkResult& result);

}  // namespace tal::partyboard
