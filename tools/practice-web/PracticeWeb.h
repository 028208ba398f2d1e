#pragma once
// The practice web service: the paths the client's web works post to,
// served on 127.0.0.1 only, its data kept under one folder (every write
// whole or not at all). Used by tools/practice-web and, in-process, by the
// tests.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ReadLimits.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace tal::practiceweb {

class GatedServer;

// The body a path takes unless its route says otherwise, and what a path
// without a route (or with only a script) takes.
inline constexpr size_t kSmallBody = 64u << 10;
inline constexpr size_t kUnroutedBody = 1u << 20;
// Beside a route's largest field: its other fields and the form's boundaries.
inline constexpr size_t kFormSlack = 16u << 10;

// One form part as it arrived: raw bytes, and the file name of a file part.
struct FormPart {
    std::string name;
    std::string value;
    std::string fileName;
};

struct RecordedRequest {
    std::string path;
    std::multimap<std::string, std::string> headers;
    std::vector<FormPart> parts;  // in arrival order
    const FormPart* Find(const std::string& name) const;
};

// A scripted answer for a path (tests): replaces the path's own handling.
struct ScriptedAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    bool noAnswer = false;  // hold the connection past the client's time-out (or until Stop)
};

// A script file: one JSON object, path -> {"status", "body", "contentType",
// "noAnswer"} (each optional). False with a reason for anything else.
bool ReadScriptFile(const std::string& text, std::map<std::string, ScriptedAnswer>& out, std::string& error);

struct Options {
    std::filesystem::path dataDir;      // the service's files
    std::filesystem::path tokenDir;     // "<account id>" files of 16 bytes, written by the practice server
    std::filesystem::path portFile;     // the chosen port is written here (whole) once listening; may be empty
    int port = 0;                       // 0: a free port
    // Keep the last requests for Requests() (tests read them); the service
    // that main.cpp runs keeps none.
    bool recordRequests = true;
    ReadLimits limits{};
    // The bodies all requests keep at once; a request past it is answered 503.
    size_t maxBodiesKept = 32u << 20;
};

class PracticeWeb {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&, PracticeWeb&)>;

    explicit PracticeWeb(Options options);
    ~PracticeWeb();
    PracticeWeb(const PracticeWeb&) = delete;
    PracticeWeb& operator=(const PracticeWeb&) = delete;

    // Binds 127.0.0.1 and serves on a thread of its own; the port, or 0 on failure.
    int Start();
    void Stop();
    int Port() const { return port_; }
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

    // A path's handler (replaces an earlier one); also while serving. A
    // body longer than maxBody is refused (413) and none of it kept.
    void Post(const std::string& path, Handler handler, size_t maxBody = kSmallBody);
    // Pages a desktop browser opens.
    void Get(const std::string& path, Handler handler);

    // Tests.
    void Script(const std::string& path, ScriptedAnswer answer);
    // A script file's answers, added to those set; false (none added) on a bad file.
    bool LoadScripts(const std::filesystem::path& file, std::string& error);
    void ClearScripts();
    std::vector<RecordedRequest> Requests() const;
    void ClearRequests();

    // For handlers.
    const Options& GetOptions() const { return options_; }
    // A form part's raw bytes; empty when absent.
    static std::string FieldText(const httplib::Request& req, const std::string& name);
    // The AID and AuthToken fields name an account the practice server gave that token.
    bool TokenValid(const httplib::Request& req) const;
    // What the practice server wrote beside the account's token: its playing
    // character's name, guild (and mastership) and party leader; none before
    // its character reached the map.
    struct AccountFacts {
        std::string name;
        uint32_t guild = 0;
        bool master = false;
        uint32_t partyLeader = 0;
    };
    std::optional<AccountFacts> FactsOf(uint32_t accountId) const;
    // Files under dataDir by relative name; WriteData replaces a file whole
    // (a temporary file renamed over it). Names must not leave the folder.
    std::optional<std::string> ReadData(const std::string& name) const;
    bool WriteData(const std::string& name, const std::string& bytes);
    bool RemoveData(const std::string& name);
    // Held across a read, its change and the write, so no concurrent change is lost.
    std::unique_lock<std::recursive_mutex> LockData() { return std::unique_lock<std::recursive_mutex>(dataMutex_); }
    // Whether the account may keep the file `name` in `folder`: an existing
    // one always, a new one while the account's files there (those whose name
    // goes on with `mark` after its world key) are fewer than `limit`.
    bool WithinQuota(const std::string& folder, const std::string& mark, const std::string& name, size_t limit) const;
    static void Json(httplib::Response& res, const std::string& json, int status = 200);

private:
    struct Route {
        Handler handler;
        size_t maxBody = kSmallBody;
    };
    // The longest body the path takes.
    size_t BodyLimit(const std::string& path) const;
    void Record(const httplib::Request& req, const std::vector<FormPart>& parts);
    void Serve(const httplib::Request& req, httplib::Response& res);

    Options options_;
    std::unique_ptr<GatedServer> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, ScriptedAnswer> scripts_;
    std::map<std::string, Route> handlers_;
    std::condition_variable stopped_;  // ends the held answers of noAnswer scripts
    bool stopping_ = false;
    std::vector<RecordedRequest> requests_;  // the oldest first, bounded
    std::recursive_mutex dataMutex_;
    std::atomic<size_t> bodiesKept_{0};  // bytes of the bodies being read, all requests
};

// Each feature's paths.
void AddAccountRoutes(PracticeWeb& web);
void AddCharacterRoutes(PracticeWeb& web);
void AddEmblemRoutes(PracticeWeb& web);
void AddPartyRoutes(PracticeWeb& web);
void AddStoreRoutes(PracticeWeb& web);
void AddTwitterRoutes(PracticeWeb& web);
inline void AddAllRoutes(PracticeWeb& web) {
    AddAccountRoutes(web);
    AddCharacterRoutes(web);
    AddEmblemRoutes(web);
    AddPartyRoutes(web);
    AddStoreRoutes(web);
    AddTwitterRoutes(web);
}

}  // namespace tal::practiceweb
