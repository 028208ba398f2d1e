/*
 * Keeps one process-wide set of emblem files that failed to read, and matches cache file names
 * against a prefix.
 */
#include "resource/EmblemRecords.h"

namespace tal {
namespace {

// Dropping the folder makes "a\x.ebm" and "x.ebm" the same record.
std::string FileNamePart(const std::string& name) {
    const size_t slash = name.rfind('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

EmblemRecords& EmblemRecords::Get() {
    static EmblemRecords records;
    return records;
}

bool EmblemRecords::IsBad(const std::string& name) const { return bad_.count(FileNamePart(name)) != 0; }

void EmblemRecords::MarkBad(const std::string& name) {
    if (bad_.size() >= kMaxBad) return;
    bad_.insert(FileNamePart(name));
}

bool IsEmblemFileOf(const std::string& file, const std::string& prefix) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto sameText = [&](size_t at, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i)
            if (lower(file[at + i]) != lower(text[i])) return false;
        return true;
    };
    const std::string ext = ".ebm";
    // Requires at least one character between prefix and extension, which also keeps sameText
    // inside the string.
    if (file.size() <= prefix.size() + ext.size() || !sameText(0, prefix)) return false;
    if (!sameText(file.size() - ext.size(), ext)) return false;
    size_t i = prefix.size();
    // For prefix "World", "World-12.ebm" leaves "12" to check, while "World-.ebm" leaves nothing
    // and is refused.
    if (file[i] == '-') ++i;
    const size_t end = file.size() - ext.size();
    if (i == end) return false;
    for (; i < end; ++i)
        if (file[i] < '0' || file[i] > '9') return false;
    return true;
}

}  // namespace tal
