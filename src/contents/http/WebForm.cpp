/*
 * Turns a list of form fields into one blocking POST and its outcome. PostForm sets the reply
 * limit before performing, then reads status and body whatever the result code, so a failed
 * transfer still hands back what arrived.
 */
#include "contents/http/WebForm.h"

#include <cstdio>

namespace tal::web {

std::string IdText(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(id));
    return text;
}

std::string NumberText(int32_t number) {
    // The longest value, -2147483648, takes 11 characters and the zero byte.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(number));
    return text;
}

PostOutcome PostForm(const std::string& url, const std::vector<FormField>& fields, size_t maxResponseBytes) {
    CCURLPostHander post(url);
    for (const FormField& f : fields)
        post.AddField(f.name, f.value,
                      f.kind == FormField::kFile    ? CCURLPostHander::kFile
                      : f.kind == FormField::kBytes ? CCURLPostHander::kCopyBytes
                                                    : CCURLPostHander::kCopyContents);
    post.SetMaxResponseBytes(maxResponseBytes);
    PostOutcome out;
    out.code = post.Perform();
    out.status = post.GetResponseCode();
    out.body = post.GetResponse();
    return out;
}

}  // namespace tal::web
