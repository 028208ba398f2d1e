#pragma once
// One web-service request as a work's run step makes it: the form fields in
// order, posted through CCURLPostHander.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "contents/http/CCURLPostHander.h"

namespace tal::web {

struct FormField {
    enum Kind { kText, kBytes, kFile };
    std::string name;
    std::string value;  // text (sent up to its first zero byte), bytes sent whole, or a local file's path
    Kind kind = kText;
};

struct PostOutcome {
    int code = 2;         // the library's code; 0 when the transfer completed
    long status = 0;      // the HTTP status; 0 without a reply
    std::string body;     // what arrived (also after a failure)
    // A completed transfer with a 2xx status: anything else (an error page
    // included) is no answer of the service.
    bool Succeeded() const { return code == 0 && status >= 200 && status < 300; }
};

// The two number forms of the fields: identifiers (AID, GID, GDID, Version,
// ...) as unsigned decimal ("%lu"), small numbers (levels, Type, page) as
// signed decimal ("%d").
std::string IdText(uint32_t id);
std::string NumberText(int32_t number);

PostOutcome PostForm(const std::string& url, const std::vector<FormField>& fields,
                     size_t maxResponseBytes = CCURLPostHander::kDefaultMaxResponseBytes);

}  // namespace tal::web
