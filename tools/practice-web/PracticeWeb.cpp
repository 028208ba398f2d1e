#include "PracticeWeb.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace tal::practiceweb {

namespace {

// Relative names of letters, digits, '_', '-', '.' and '/' only, no "..".
bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/'))
            return false;
    return true;
}

bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".part";
    {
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

const FormPart* RecordedRequest::Find(const std::string& name) const {
    for (const FormPart& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

PracticeWeb::PracticeWeb(Options options) : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    server_->set_payload_max_length(8u << 20);
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
}

// Every request is recorded, then answered by its script when a test set one,
// else by its route. The parts are read here, as they arrive: httplib's own
// form map keeps no order, and a pre-routing handler sees no parts at all.
void PracticeWeb::Serve(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
                        const Handler* handler) {
    constexpr size_t kMaxBody = 8u << 20;
    httplib::Request full = req;
    RecordedRequest rec;
    rec.path = req.path;
    for (const auto& [name, value] : req.headers) rec.headers.emplace(name, value);
    size_t total = 0;
    bool complete = true;
    if (req.is_multipart_form_data()) {
        complete = reader(
            [&](const httplib::MultipartFormData& header) {
                rec.parts.push_back(FormPart{header.name, {}, header.filename});
                return true;
            },
            [&](const char* data, size_t length) {
                total += length;
                if (total > kMaxBody || rec.parts.empty()) return false;
                rec.parts.back().value.append(data, length);
                return true;
            });
    } else {
        complete = reader([&](const char* data, size_t length) {
            total += length;
            if (total > kMaxBody) return false;
            full.body.append(data, length);
            return true;
        });
    }
    if (!complete) {
        res.status = 413;
        return;
    }
    for (const FormPart& p : rec.parts) full.files.emplace(p.name, httplib::MultipartFormData{p.name, p.value, p.fileName, {}});
    std::optional<ScriptedAnswer> scripted;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(std::move(rec));
        auto it = scripts_.find(req.path);
        if (it != scripts_.end()) scripted = it->second;
    }
    if (scripted) {
        if (scripted->noAnswer) std::this_thread::sleep_for(std::chrono::seconds(4));
        res.status = scripted->status;
        res.set_content(scripted->body, scripted->contentType.c_str());
        return;
    }
    if (!handler) {
        res.status = 404;
        return;
    }
    (*handler)(full, res, *this);
}

PracticeWeb::~PracticeWeb() { Stop(); }

int PracticeWeb::Start() {
    if (thread_.joinable()) return port_;
    // Last, so it serves only the paths no feature registered: recorded and
    // scripted like the others.
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader) { Serve(req, res, reader, nullptr); });
    port_ = options_.port > 0 ? (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1)
                              : server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        port_ = 0;
        return 0;
    }
    listenEnded_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    if (!options_.portFile.empty() && !WriteWhole(options_.portFile, std::to_string(port_) + "\n")) {
        Stop();
        return 0;
    }
    return port_;
}

void PracticeWeb::Stop() {
    if (!thread_.joinable()) return;
    // A stop before the thread listens would be lost, and the join would wait for ever.
    while (!server_->is_running() && !listenEnded_) std::this_thread::yield();
    server_->stop();
    thread_.join();
}

std::string PracticeWeb::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void PracticeWeb::Post(const std::string& path, Handler handler) {
    server_->Post(path, [this, handler](const httplib::Request& req, httplib::Response& res,
                                        const httplib::ContentReader& reader) {
        Serve(req, res, reader, &handler);
    });
}

void PracticeWeb::Script(const std::string& path, ScriptedAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[path] = std::move(answer);
}

void PracticeWeb::ClearScripts() {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_.clear();
}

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

bool PracticeWeb::TokenValid(const httplib::Request& req) const {
    const std::string aid = FieldText(req, "AID");
    if (aid.empty() || aid.size() > 10 || aid.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::string token = FieldText(req, "AuthToken");
    if (token.size() != 16 || options_.tokenDir.empty()) return false;
    std::ifstream in(options_.tokenDir / aid, std::ios::binary);
    std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return stored.size() == 16 && stored == token;
}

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
    std::lock_guard<std::mutex> lock(dataMutex_);
    return WriteWhole(options_.dataDir / name, bytes);
}

bool PracticeWeb::RemoveData(const std::string& name) {
    if (!SafeName(name)) return false;
    std::lock_guard<std::mutex> lock(dataMutex_);
    std::error_code ec;
    return std::filesystem::remove(options_.dataDir / name, ec);
}

void PracticeWeb::Json(httplib::Response& res, const std::string& json, int status) {
    res.status = status;
    res.set_content(json, "application/json");
}

}  // namespace tal::practiceweb
