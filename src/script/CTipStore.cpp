/*
 * Reads a text file of tips once and serves them from memory. The public getters load on demand,
 * the loader picks file and reader by service type, and LoadFrom hands the text to ParseTips.
 * Guild tips and tips of the day share loaded_ and tips_, so whichever is loaded first fills the
 * store for good; each kind needs a store of its own.
 */
#include "script/CTipStore.h"

#include "platform/Fs.h"
#include "resource/CFile.h"

#include <cstdint>

CTipStore::CTipStore(TipSources sources) : sources_(std::move(sources)) {}

std::vector<CTipStore::Tip> CTipStore::ParseTips(const std::string& text) {
    std::vector<Tip> tips;
    Tip current;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '#') continue;
        // Both marks end a line, so "a\nb#\nc#" gives {"a", "b"} and {"", "c"}: the line break
        // after a '#' opens the next tip with an empty line.
        current.emplace_back(text, lineStart, i - lineStart);
        lineStart = i + 1;
        if (c == '#') {
            tips.push_back(std::move(current));
            // A moved-from vector has no promised content, so it is emptied before the next tip
            // uses it.
            current.clear();
        }
    }
    return tips;
}

bool CTipStore::ReadTextFile(const std::string& name, std::string& text) const {
    std::vector<uint8_t> bytes;
    if (!tal::platform::ReadWholeFile(name, bytes)) return false;
    text.clear();
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays in the text.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += static_cast<char>(bytes[i]);
    }
    return true;
}

bool CTipStore::ReadDataFile(const std::string& name, std::string& text) const {
    const std::string path = sources_.localizePath ? sources_.localizePath(name) : name;
    if (!FileExists(path, false)) return false;
    CFile file;
    if (!file.Open(path, 0)) return false;
    text.assign(reinterpret_cast<const char*>(file.Data()), file.Size());
    return true;
}

bool CTipStore::LoadFrom(const std::string& text, bool found) {
    if (found) tips_ = ParseTips(text);
    return found;
}

bool CTipStore::LoadGuildTips() {
    if (loaded_) return !tips_.empty();
    // Set before reading, so a missing file is not tried again on each call.
    loaded_ = true;
    std::string text;
    const bool found = sources_.serviceType == 0 ? ReadTextFile("GuildTip.txt", text)
                                                 : ReadDataFile("GuildTip.txt", text);
    return LoadFrom(text, found);
}

bool CTipStore::LoadTipsOfTheDay() {
    if (loaded_) return !tips_.empty();
    loaded_ = true;
    std::string text;
    bool found = false;
    if (sources_.serviceType == 0) {
        found = ReadTextFile("tipOfTheday.txt", text);
    } else if (sources_.serviceType == 19) {
        // Without a language callback the English file is read.
        const bool first = sources_.firstLanguage && sources_.firstLanguage();
        found = ReadTextFile(first ? "tipoftheday.txt" : "tipOfTheday_Eng.txt", text);
    } else {
        found = ReadDataFile("tipofday.txt", text);
    }
    return LoadFrom(text, found);
}

void CTipStore::GetGuildTips(std::vector<Tip>& out) {
    if (!loaded_) LoadGuildTips();
    out = tips_;
}

const CTipStore::Tip& CTipStore::GetTipOfTheDay(int index) {
    // Static because a reference is returned; it must outlive the call.
    static const Tip none;
    if (!loaded_) LoadTipsOfTheDay();
    if (tips_.empty()) return none;
    // The negative test comes first, as the cast would turn -1 into a huge index.
    if (index < 0 || size_t(index) >= tips_.size()) return tips_.front();
    return tips_[size_t(index)];
}

int CTipStore::CountTipsOfTheDay() {
    if (!loaded_) LoadTipsOfTheDay();
    return static_cast<int>(tips_.size());
}
