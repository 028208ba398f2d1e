#pragma once
// One multipart/form-data POST: built, performed once and read on the
// thread that made it (a worker's run step).
#include <cstddef>
#include <string>

typedef void CURL;
struct curl_slist;
struct curl_mime;

class CCURLPostHander {
public:
    // Content options of AddField.
    static constexpr int kCopyContents = 4;  // the value is text, sent up to its first zero byte
    static constexpr int kFile = 10;         // the value names a local file sent as a file part
    // Ours: the value's bytes whole, zero bytes included (the web token).
    static constexpr int kCopyBytes = 1004;
    // A reply body past this is refused (the transfer fails).
    static constexpr size_t kDefaultMaxResponseBytes = 1u << 20;
    static constexpr long kTimeoutSeconds = 3;

    explicit CCURLPostHander(const std::string& url);
    virtual ~CCURLPostHander();
    CCURLPostHander(const CCURLPostHander&) = delete;
    CCURLPostHander& operator=(const CCURLPostHander&) = delete;

    bool IsReady() const { return ready_; }
    // The library's result code; 0 when the part was added.
    int AddField(const std::string& name, const std::string& value, int contentOption);
    void SetMaxResponseBytes(size_t bytes) { maxResponse_ = bytes; }
    // 0 when the whole reply arrived (whatever its status), else the
    // library's code; 2 without a transfer handle. Only http and https
    // addresses are followed, and never a redirect.
    int Perform();
    std::string GetResponse() const { return response_; }
    // The HTTP status of the last transfer; 0 when no reply arrived.
    long GetResponseCode() const;

private:
    static size_t Write(char* data, size_t size, size_t count, void* self);

    bool ready_ = false;
    std::string url_;
    curl_slist* headers_ = nullptr;
    curl_mime* form_ = nullptr;
    CURL* handle_ = nullptr;
    std::string response_;
    size_t maxResponse_ = kDefaultMaxResponseBytes;
};
