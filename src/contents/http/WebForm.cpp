#include "contents/http/WebForm.h"

namespace tal::web {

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
