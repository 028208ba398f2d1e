/*
 * Lists the pictures of the emblem folder and vets a chosen one before upload. The checks run from
 * cheap to costly: the name, the resolved place, the size on disk, then the contents. The first
 * failure sets the result and returns. After kOk the caller passes the checked path to the
 * function held by GuildEmblemUploader.
 */
#include "ui/windows/guild_party_mail/guild/GuildEmblemChoice.h"

#include "contents/emblem/CEmblemDataMgr.h"
#include "platform/Fs.h"
#include "resource/CGifRes.h"

namespace tal::guildinfo {

std::vector<std::string> ListEmblemCandidates() {
    std::vector<std::string> names = tal::platform::ListFolder(kEmblemFolder, "*.bmp");
    for (std::string& name : tal::platform::ListFolder(kEmblemFolder, "*.gif")) names.push_back(std::move(name));
    return names;
}

EmblemCheck CheckEmblemCandidate(const std::string& name, uint64_t maxBytes) {
    EmblemCheck check;
    // A zero byte is refused too, because c_str() readers further on would see a shorter path than
    // the one checked.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos ||
        name.find('\0') != std::string::npos) {
        check.result = EmblemCheck::kBadName;
        return check;
    }
    check.path = std::string(kEmblemFolder) + "\\" + name;
    // This tests the joined path after the name alone has passed; a refusal also empties path,
    // while the later failures leave it set.
    if (!tal::platform::StaysInsideFolder(check.path)) {
        check.result = EmblemCheck::kBadName;
        check.path.clear();
        return check;
    }
    uint64_t size = 0;
    if (!tal::platform::FileSize(check.path, size)) {
        check.result = EmblemCheck::kUnreadable;
        return check;
    }
    // Measured before it is read, so a huge file is never loaded whole.
    if (size > maxBytes) {
        check.result = EmblemCheck::kTooLarge;
        return check;
    }
    std::vector<uint8_t> bytes;
    if (!tal::platform::ReadWholeFile(check.path, bytes)) {
        check.result = EmblemCheck::kUnreadable;
        return check;
    }
    CGifRes picture;
    if (!picture.LoadByExt(check.path.c_str(), bytes.data(), bytes.size(), false) || picture.width != kEmblemSide ||
        picture.height != kEmblemSide) {
        check.result = EmblemCheck::kWrongSize;
        return check;
    }
    // The size is compared again with the bytes really read, since the file may have grown after
    // it was measured.
    check.result = bytes.size() > maxBytes ? EmblemCheck::kTooLarge : EmblemCheck::kOk;
    return check;
}

// The reference leads to one static function object, so assigning to it changes the uploader for
// every later caller.
EmblemUploader& GuildEmblemUploader() {
    static EmblemUploader uploader = [](int32_t guildId, const std::string& path) {
        return CEmblemDataMgr::GetInstance().RequestUpload(guildId, path);
    };
    return uploader;
}

}  // namespace tal::guildinfo
