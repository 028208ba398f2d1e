/*
 * Brings libcurl up once for the process and converts service texts to and from UTF-8. An instance
 * is published only when the library started and speaks http, so ready_ also tells the destructor
 * whether there is something to clean up.
 */
#include "contents/http/CCURLMgr.h"

#include <curl/curl.h>

#include <atomic>
#include <cstring>

#include "platform/CodePage.h"

CCURLMgr* CCURLMgr::instance_ = nullptr;

namespace {

// Atomic because conversions on other threads read it.
std::atomic<int> g_codePage{1252};

bool SpeaksHttp() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (!info || !info->protocols) return false;
    for (const char* const* p = info->protocols; *p; ++p)
        if (std::strcmp(*p, "http") == 0) return true;
    return false;
}

// The C string length stops at an embedded zero, so "ab\0cd" gives "ab".
std::string UpToZero(const std::string& text) { return text.substr(0, std::strlen(text.c_str())); }

}  // namespace

bool CCURLMgr::CreateInstance() {
    if (instance_) return false;
    auto* mgr = new CCURLMgr;
    if (curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK) {
        mgr->ready_ = SpeaksHttp();
        // Balances the successful init here, since the destructor skips the cleanup while ready_
        // is false.
        if (!mgr->ready_) curl_global_cleanup();
    }
    if (!mgr->ready_) {
        delete mgr;
        return false;
    }
    instance_ = mgr;
    return true;
}

void CCURLMgr::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

CCURLMgr::~CCURLMgr() {
    if (ready_) curl_global_cleanup();
}

void CCURLMgr::SetCodePage(int codePage) {
    if (tal::platform::IsSupportedCodePage(codePage)) g_codePage = codePage;
}

int CCURLMgr::GetCodePage() { return g_codePage; }

std::string CCURLMgr::AnsiToUtf8(const std::string& text) {
    return tal::platform::ToUtf8(g_codePage, UpToZero(text));
}

std::string CCURLMgr::Utf8ToAnsi(const std::string& text) {
    return tal::platform::FromUtf8(g_codePage, UpToZero(text));
}
