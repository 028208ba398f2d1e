#pragma once
// The process's one HTTP transfer library holder: initialises libcurl once
// at start-up and converts texts between the service's code page and UTF-8
// for the web services. Created and destroyed on the main thread while no
// worker runs; the conversions keep no state and run on any thread.
#include <string>

class CCURLMgr {
public:
    // False when it exists already or the library cannot be initialised (or
    // speaks neither http nor https); the global stays empty then.
    static bool CreateInstance();
    static void DestroyInstance();
    static CCURLMgr* GetInstance() { return instance_; }

    // The code page the services' texts are converted from and to (the
    // service's, set at start-up; 1252 until then).
    static void SetCodePage(int codePage);
    static int GetCodePage();

    // Both end at the text's first zero byte.
    static std::string AnsiToUtf8(const std::string& text);
    static std::string Utf8ToAnsi(const std::string& text);

    virtual ~CCURLMgr();

private:
    CCURLMgr() = default;
    bool ready_ = false;
    static CCURLMgr* instance_;
};
