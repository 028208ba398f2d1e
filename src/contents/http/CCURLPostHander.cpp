/*
 * Sends one form POST through libcurl's easy interface and collects the reply in memory. The
 * constructor prepares the handle and the header list, AddField grows the form, and Perform sets
 * the options and blocks until the transfer ends. Meanwhile libcurl calls Write, which appends to
 * response_ up to the size limit. Fields and limit must therefore be set before Perform, and the
 * response read after it.
 */
#include "contents/http/CCURLPostHander.h"

#include <curl/curl.h>

CCURLPostHander::CCURLPostHander(const std::string& url) : url_(url) {
    handle_ = curl_easy_init();
    if (!handle_) return;
    for (const char* line : {"Content-Type: multipart/form-data", "Expect: 100-continue", "Connection: keep-alive"}) {
        // A failed append returns null and leaves the old list intact, so the result goes through
        // grown: headers_ keeps its pointer for the destructor to free.
        curl_slist* grown = curl_slist_append(headers_, line);
        if (!grown) return;
        headers_ = grown;
    }
    ready_ = true;
}

CCURLPostHander::~CCURLPostHander() {
    // The easy handle goes first because it still refers to the form and headers that Perform gave
    // it.
    if (handle_) curl_easy_cleanup(handle_);
    curl_mime_free(form_);
    curl_slist_free_all(headers_);
}

int CCURLPostHander::AddField(const std::string& name, const std::string& value, int contentOption) {
    // The form can be built without a transfer handle; Perform then fails.
    if (!form_) {
        form_ = curl_mime_init(handle_);
        if (!form_) return CURLE_OUT_OF_MEMORY;
    }
    curl_mimepart* part = curl_mime_addpart(form_);
    if (!part) return CURLE_OUT_OF_MEMORY;
    CURLcode code = curl_mime_name(part, name.c_str());
    if (code != CURLE_OK) return code;
    if (contentOption == kFile) return curl_mime_filedata(part, value.c_str());
    if (contentOption == kCopyBytes) return curl_mime_data(part, value.data(), value.size());
    if (contentOption != kCopyContents) return CURLE_BAD_FUNCTION_ARGUMENT;
    return curl_mime_data(part, value.c_str(), CURL_ZERO_TERMINATED);
}

size_t CCURLPostHander::Write(char* data, size_t size, size_t count, void* self) {
    auto* handler = static_cast<CCURLPostHander*>(self);
    if (!handler) return 0;
    const size_t bytes = size * count;
    // Returning fewer bytes than were delivered makes libcurl abort the transfer. Comparing with
    // the room left avoids a sum that could overflow: with a limit of 1048576 and 1048000 bytes
    // held, a block of 576 fits and one of 577 is refused.
    if (bytes > handler->maxResponse_ - handler->response_.size()) return 0;
    handler->response_.append(data, bytes);
    return bytes;
}

int CCURLPostHander::Perform() {
    if (!handle_) return CURLE_FAILED_INIT;
    response_.clear();
    curl_easy_setopt(handle_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(handle_, CURLOPT_POST, 1L);
    if (form_) {
        curl_easy_setopt(handle_, CURLOPT_MIMEPOST, form_);
    } else {
        // Without a form the library would read the body from standard input.
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE, 0L);
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, "");
    }
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &CCURLPostHander::Write);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    // Worker threads: no signals for time-outs.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 302 is thus handed back as the reply's own status.
    curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 0L);
    return curl_easy_perform(handle_);
}

long CCURLPostHander::GetResponseCode() const {
    long status = 0;
    if (handle_) curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    return status;
}
