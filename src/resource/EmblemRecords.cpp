#include "resource/EmblemRecords.h"

namespace tal {
namespace {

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

void EmblemRecords::MarkBad(const std::string& name) { bad_.insert(FileNamePart(name)); }

}  // namespace tal
