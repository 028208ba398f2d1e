#pragma once
// The practice web service: the paths the client's web works post to,
// served on 127.0.0.1 only, its data kept under one folder (every write
// whole or not at all). Used by tools/practice-web and, in-process, by the
// tests.
#include <atomic>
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

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

namespace tal::practiceweb {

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
    bool noAnswer = false;  // hold the connection past the client's time-out
};

struct Options {
    std::filesystem::path dataDir;      // the service's files
    std::filesystem::path tokenDir;     // "<account id>" files of 16 bytes, written by the practice server
    std::filesystem::path portFile;     // the chosen port is written here (whole) once listening; may be empty
    int port = 0;                       // 0: a free port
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

    // Registration, before Start.
    void Post(const std::string& path, Handler handler);

    // Tests.
    void Script(const std::string& path, ScriptedAnswer answer);
    void ClearScripts();
    std::vector<RecordedRequest> Requests() const;
    void ClearRequests();

    // For handlers.
    const Options& GetOptions() const { return options_; }
    // A form part's raw bytes; empty when absent.
    static std::string FieldText(const httplib::Request& req, const std::string& name);
    // The AID and AuthToken fields name an account the practice server gave that token.
    bool TokenValid(const httplib::Request& req) const;
    // Files under dataDir by relative name; WriteData replaces a file whole
    // (a temporary file renamed over it). Names must not leave the folder.
    std::optional<std::string> ReadData(const std::string& name) const;
    bool WriteData(const std::string& name, const std::string& bytes);
    bool RemoveData(const std::string& name);
    static void Json(httplib::Response& res, const std::string& json, int status = 200);

private:
    void Serve(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
               const Handler* handler);

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, ScriptedAnswer> scripts_;
    std::vector<RecordedRequest> requests_;
    std::mutex dataMutex_;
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
