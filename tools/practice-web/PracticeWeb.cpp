#include "PracticeWeb.h"

#include "GatedServer.h"

#include <httplib.h>
#include <json/reader.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>

namespace tal::practiceweb {

namespace {

// The library's own cap, the same for every path; the limit of each route is applied while its
// body is read.
constexpr size_t kMaxBody = 8u << 20;
// What a test may look back on: the last requests, each part cut short.
constexpr size_t kMaxRecorded = 256;
constexpr size_t kMaxRecordedPart = 1u << 20;
// Workers for connections; a slow client holds one only until its deadline,
// and keep-alive holds none past its request.
constexpr size_t kWorkers = 64;
constexpr size_t kWorldKeySize = 16;  // the hex hash every data file name starts with

// The body length a request declares; none declared: 0 (read as it comes).
size_t DeclaredLength(const httplib::Request& req) {
    if (!req.has_header("Content-Length")) return 0;
    const unsigned long long length = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
    // Text without digits reads as 0, and a number too big for size_t is clamped instead of
    // wrapping to a small one.
    return length > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(length);
}

// Relative names of letters, digits, '_', '-', '.' and '/' only, no "..".
bool SafeName(const std::string& name) {
    // A leading '/' would make the joined path absolute and drop the data folder from it. Two dots
    // in a row are refused anywhere, even in "a..b".
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/'))
            return false;
    return true;
}

// Writes beside the target and renames over it, so a reader finds the old file or the new one,
// never half of one. The temporary name is fixed for each path, so two writers of one path must
// not run at once; WriteData() holds dataMutex_ for that.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    // An error here is not looked at: if the folder is missing, opening the file below fails.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".part";
    {
        // The inner block closes the stream before the rename, which Windows refuses for a file
        // still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

}  // namespace

// The first part of that name, or null; the pointer is good as long as this record and its parts
// are unchanged.
const FormPart* RecordedRequest::Find(const std::string& name) const {
    for (const FormPart& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}


// Entries gather in a local map that replaces `out` only after the last one passed, so a bad file
// leaves `out` as it was.
bool ReadScriptFile(const std::string& text, std::map<std::string, ScriptedAnswer>& out, std::string& error) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    // jsoncpp throws, rather than returning false, for some input such as nesting past its stack
    // limit.
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &error)) return false;
    } catch (const std::exception& thrown) {
        error = thrown.what();
        return false;
    }
    if (!root.isObject()) {
        error = "a script file is one JSON object: path -> answer";
        return false;
    }
    std::map<std::string, ScriptedAnswer> read;
    for (const std::string& path : root.getMemberNames()) {
        const Json::Value& entry = root[path];
        if (path.empty() || path.front() != '/' || !entry.isObject()) {
            error = "\"" + path + "\": a path starting with '/' and an object are needed";
            return false;
        }
        // Members left out keep the defaults, so an entry of {} answers 200 with an empty
        // JSON-typed body.
        ScriptedAnswer answer;
        if (entry.isMember("status")) {
            // The type is tested first because asInt() throws on a value it cannot convert.
            if (!entry["status"].isInt() || entry["status"].asInt() < 100 || entry["status"].asInt() > 599) {
                error = "\"" + path + "\": status is no HTTP status";
                return false;
            }
            answer.status = entry["status"].asInt();
        }
        if (entry.isMember("body")) {
            if (!entry["body"].isString()) {
                error = "\"" + path + "\": body is no text";
                return false;
            }
            answer.body = entry["body"].asString();
        }
        if (entry.isMember("contentType")) {
            if (!entry["contentType"].isString()) {
                error = "\"" + path + "\": contentType is no text";
                return false;
            }
            answer.contentType = entry["contentType"].asString();
        }
        if (entry.isMember("noAnswer")) {
            if (!entry["noAnswer"].isBool()) {
                error = "\"" + path + "\": noAnswer is no truth value";
                return false;
            }
            answer.noAnswer = entry["noAnswer"].asBool();
        }
        read[path] = std::move(answer);
    }
    out = std::move(read);
    return true;
}

PracticeWeb::PracticeWeb(Options options)
    : options_(std::move(options)), server_(std::make_unique<GatedServer>(options_.limits)) {
    server_->set_payload_max_length(kMaxBody);
    server_->set_keep_alive_max_count(1);
    // The library takes ownership of the pool this returns.
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // A client that asks first is told before it sends a body too long for the path.
    server_->set_expect_100_continue_handler([this](const httplib::Request& req, httplib::Response& res) {
        const size_t declared = DeclaredLength(req);
        if (declared > BodyLimit(req.path)) {
            Json(res, "{\"error\":\"too long\"}", 413);
            return 413;
        }
        // Only a first look: nothing is reserved here, so the route checks again when it takes its
        // share.
        if (bodiesKept_ + declared > options_.maxBodiesKept) {
            Json(res, "{\"error\":\"busy\"}", 503);
            return 503;
        }
        return 100;
    });
    // One route for every path: the body is read raw and its parts taken in
    // arrival order, then recorded and answered by a script or the path's handler.
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& content) {
        const size_t limit = BodyLimit(req.path);
        // The request comes in const, and handlers look up form parts in `files`, so a copy is
        // filled and passed on.
        httplib::Request copy = req;
        copy.body.clear();
        std::vector<FormPart> parts;
        size_t total = 0;
        // What this request holds of the bodies kept at once, given back at
        // its end: a declared length is held before any of it is read.
        struct Held {
            // The destructor gives the share back on every way out of the route, an exception
            // included.
            std::atomic<size_t>& kept;
            size_t bytes = 0;
            ~Held() { kept -= bytes; }
        } held{bodiesKept_};
        auto hold = [&](size_t bytes) {
            // Adds first and checks the sum, so two requests cannot both pass on the same free
            // room. With 30 MiB kept of 32, a request for 4 sees 34, takes its 4 back and fails.
            if (bodiesKept_.fetch_add(bytes) + bytes > options_.maxBodiesKept) {
                bodiesKept_ -= bytes;
                return false;
            }
            held.bytes += bytes;
            return true;
        };
        // Past the limit (or the room) the body is still read, so that the
        // answer reaches the client, but nothing more of it is kept.
        const size_t declared = DeclaredLength(req);
        bool tooLong = declared > limit;
        // A body already known to be too long reserves nothing.
        bool busy = !tooLong && !hold(declared);
        auto keep = [&](const char* data, size_t length, std::string* into) {
            // `total` never exceeds `limit`, so the subtraction cannot wrap. With a limit of 65536
            // and 60000 kept, 5536 bytes remain and a piece of 6000 is too long.
            if (!tooLong && !busy && length > limit - total) tooLong = true;
            // A body without a declared length starts with nothing held and grows its share piece
            // by piece; one within its declared length asks for no more here.
            if (!tooLong && !busy && total + length > held.bytes && !hold(total + length - held.bytes)) busy = true;
            if (tooLong || busy) {
                // What was kept is dropped and its share returned at once, not at the end of the
                // request. Zeroing held.bytes stops the destructor from subtracting it again, and
                // returning true keeps the library reading.
                parts.clear();
                copy.body = std::string();
                bodiesKept_ -= held.bytes;
                held.bytes = 0;
                return true;
            }
            total += length;
            if (into) into->append(data, length);
            return true;
        };
        bool read = true;
        if (req.is_multipart_form_data()) {
            // httplib keeps parts by name; read as they come, they keep their order.
            read = content(
                [&](const httplib::MultipartFormData& header) {
                    if (!tooLong && !busy) parts.push_back(FormPart{header.name, {}, header.filename});
                    return true;
                },
                [&](const char* data, size_t length) {
                    // Content goes to the part whose header came last; after a refusal the list is
                    // empty and there is nowhere to put it.
                    return keep(data, length, parts.empty() ? nullptr : &parts.back().value);
                });
        } else {
            read = content([&](const char* data, size_t length) { return keep(data, length, &copy.body); });
        }
        GatedServer::MarkRead();
        // The library skips a body declared over its own cap and reads no part of it.
        if (tooLong || (!read && res.status == 413)) return Json(res, "{\"error\":\"too long\"}", 413);
        if (busy) return Json(res, "{\"error\":\"busy\"}", 503);
        // Must come before the loop below, which moves the values out of the parts.
        Record(copy, parts);
        // The parts move into the request the handlers read: no second copy.
        copy.files.clear();
        for (FormPart& part : parts)
            copy.files.emplace(part.name,
                               httplib::MultipartFormData{part.name, std::move(part.value), part.fileName, ""});
        parts.clear();
        Serve(copy, res);
    });
}

// Takes mutex_, which is not recursive, so it must not be called with that lock held. Scripts are
// not consulted.
size_t PracticeWeb::BodyLimit(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = handlers_.find(path);
    return it == handlers_.end() ? kUnroutedBody : it->second.maxBody;
}

// Keeps the path, headers and form parts; a body that is no form is not recorded. The copying is
// done before the lock is taken.
void PracticeWeb::Record(const httplib::Request& req, const std::vector<FormPart>& parts) {
    if (!options_.recordRequests) return;
    RecordedRequest rec;
    rec.path = req.path;
    for (const auto& [name, value] : req.headers) rec.headers.emplace(name, value);
    for (const FormPart& part : parts)
        rec.parts.push_back(
            FormPart{part.name, part.value.substr(0, std::min(part.value.size(), kMaxRecordedPart)), part.fileName});
    std::lock_guard<std::mutex> lock(mutex_);
    // At 256 records the oldest goes before the new one is added.
    if (requests_.size() >= kMaxRecorded) requests_.erase(requests_.begin());
    requests_.push_back(std::move(rec));
}

// A script wins over the path's handler. Both are copied under the lock and used after it is
// released, so a handler may itself call Post() or Script() without deadlock, and replacing an
// entry does not disturb a request under way.
void PracticeWeb::Serve(const httplib::Request& req, httplib::Response& res) {
    std::optional<ScriptedAnswer> scripted;
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = scripts_.find(req.path); it != scripts_.end()) scripted = it->second;
        if (auto it = handlers_.find(req.path); it != handlers_.end()) handler = it->second.handler;
    }
    if (scripted) {
        if (scripted->noAnswer) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Ends after four seconds or on Stop(). The predicate covers stray wake-ups and a stop
            // that came before the wait; the scripted answer is still set afterwards.
            stopped_.wait_for(lock, std::chrono::seconds(4), [this] { return stopping_; });
        }
        res.status = scripted->status;
        res.set_content(scripted->body, scripted->contentType.c_str());
        return;
    }
    if (!handler) return Json(res, "{\"error\":\"no such path\"}", 404);
    handler(req, res, *this);
}

PracticeWeb::~PracticeWeb() { Stop(); }

int PracticeWeb::Start() {
    // A second call while running just returns the port in use.
    if (thread_.joinable()) return port_;
    // A fixed port that cannot be bound becomes -1, the library's own failure value for a free
    // port, so one test below covers both.
    port_ = options_.port > 0 ? (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1)
                              : server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        port_ = 0;
        return 0;
    }
    server_->WidenBacklog();
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs would be lost and leave it accepting for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Written only after the wait for the loop, so whoever finds the file can use the port. If it
    // cannot be written, the service stops and reports failure.
    if (!options_.portFile.empty() && !WriteWhole(options_.portFile, std::to_string(port_) + "\n")) {
        Stop();
        return 0;
    }
    return port_;
}

// Does nothing when not running, so the destructor may call it again. It waits for the listening
// thread, which itself waits for the workers, so a handler must not call it.
void PracticeWeb::Stop() {
    if (!thread_.joinable()) return;
    {
        // Set under the lock, so an answer about to wait cannot miss the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_->EndReading();
    server_->stop();
    thread_.join();
}

std::string PracticeWeb::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Only the map changes, never the library's routes, which is why this works while serving.
void PracticeWeb::Post(const std::string& path, Handler handler, size_t maxBody) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[path] = Route{std::move(handler), maxBody};
}

// Goes straight to the library, so scripts and recording do not apply. The library's route list
// has no lock: add pages before Start().
void PracticeWeb::Get(const std::string& path, Handler handler) {
    server_->Get(path, [this, handler](const httplib::Request& req, httplib::Response& res) {
        GatedServer::MarkRead();
        handler(req, res, *this);
    });
}

void PracticeWeb::Script(const std::string& path, ScriptedAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[path] = std::move(answer);
}

// The file is read and checked before the lock is taken. Its answers replace those for the same
// paths and leave the others alone.
bool PracticeWeb::LoadScripts(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::map<std::string, ScriptedAnswer> read;
    if (!ReadScriptFile(text.str(), read, error)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [path, answer] : read) scripts_[path] = std::move(answer);
    return true;
}

void PracticeWeb::ClearScripts() {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_.clear();
}

// Returns a copy, so the caller can go through it while requests keep arriving.
std::vector<RecordedRequest> PracticeWeb::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void PracticeWeb::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

std::string PracticeWeb::FieldText(const httplib::Request& req, const std::string& name) {
    auto it = req.files.find(name);
    return it == req.files.end() ? std::string() : it->second.content;
}

// The AID becomes a file name, so it must be digits only, and ten of them hold any 32-bit id.
bool PracticeWeb::TokenValid(const httplib::Request& req) const {
    const std::string aid = FieldText(req, "AID");
    if (aid.empty() || aid.size() > 10 || aid.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::string token = FieldText(req, "AuthToken");
    if (token.size() != 16 || options_.tokenDir.empty()) return false;
    // A missing file reads as empty and fails the length test below.
    std::ifstream in(options_.tokenDir / aid, std::ios::binary);
    std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return stored.size() == 16 && stored == token;
}

// Each kind of line sets its own bit, 1, 2 or 4, and only the sum 7 counts: a file lacking one
// gives nothing rather than half-filled facts.
std::optional<PracticeWeb::AccountFacts> PracticeWeb::FactsOf(uint32_t accountId) const {
    if (options_.tokenDir.empty()) return std::nullopt;
    std::ifstream in(options_.tokenDir / (std::to_string(accountId) + ".facts"), std::ios::binary);
    if (!in) return std::nullopt;
    AccountFacts facts;
    int seen = 0;
    std::string line;
    for (int lines = 0; lines < 8 && std::getline(in, line); ++lines) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        // Takes all that follows "name ", so "name Foo Bar" gives "Foo Bar", spaces included.
        if (key == "name" && line.size() > 5) {
            facts.name = line.substr(5);
            seen |= 1;
        } else if (key == "guild" && fields >> facts.guild >> facts.master) {
            seen |= 2;
        } else if (key == "party" && fields >> facts.partyLeader) {
            seen |= 4;
        }
    }
    if (seen != 7) return std::nullopt;
    return facts;
}

// Takes no lock, as the rename in WriteWhole() already keeps a half-written file out of sight. A
// caller that will write back what it read must hold LockData().
std::optional<std::string> PracticeWeb::ReadData(const std::string& name) const {
    if (!SafeName(name)) return std::nullopt;
    std::ifstream in(options_.dataDir / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool PracticeWeb::WriteData(const std::string& name, const std::string& bytes) {
    if (!SafeName(name)) return false;
    // The mutex is recursive, so a handler that holds LockData() can write on the same thread.
    std::lock_guard<std::recursive_mutex> lock(dataMutex_);
    return WriteWhole(options_.dataDir / name, bytes);
}

// Only counts and reserves nothing, so callers need their own lock from here to the write. A
// folder that does not exist yet sets `ec`, skips the loop and counts as empty.
bool PracticeWeb::WithinQuota(const std::string& folder, const std::string& mark, const std::string& name,
                              size_t limit) const {
    if (!SafeName(folder) || !SafeName(name)) return false;
    std::error_code ec;
    if (std::filesystem::exists(options_.dataDir / name, ec)) return true;
    size_t held = 0;
    // The mark is compared right after the 16 characters of the key, as in "0123456789abcdef.json"
    // with ".json". With a limit of 8, the eighth such file already refuses a new one.
    for (std::filesystem::directory_iterator it(options_.dataDir / folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().compare(kWorldKeySize, mark.size(), mark) == 0 && ++held >= limit)
            return false;
    return true;
}

// False also when there was no such file to remove.
bool PracticeWeb::RemoveData(const std::string& name) {
    if (!SafeName(name)) return false;
    std::lock_guard<std::recursive_mutex> lock(dataMutex_);
    std::error_code ec;
    return std::filesystem::remove(options_.dataDir / name, ec);
}

void PracticeWeb::Json(httplib::Response& res, const std::string& json, int status) {
    res.status = status;
    res.set_content(json, "application/json");
}

}  // namespace tal::practiceweb
