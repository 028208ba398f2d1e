/*
 * Keeps yes-or-no existence answers per resource manager and name in one table guarded by a mutex.
 * ExistsRemembered first compares the file manager's archive count and search order with those the
 * table was filled under, and a separate counter tells epoch holders of changes those two values
 * do not show.
 */
#include "resource/ExistenceMemo.h"

#include "resource/CFileMgr.h"
#include "resource/CResMgr.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

struct Memo {
    std::mutex lock;
    // Where files were looked for when the answers were given.
    size_t archives = 0;
    bool diskFirst = false;
    std::unordered_map<const CResMgr*, std::unordered_map<std::string, bool>> answers;
};

// Never destroyed: the resource manager forgets its answers in its own
// destructor, at exit.
Memo& TheMemo() {
    static Memo* memo = new Memo;
    return *memo;
}

std::atomic<uint64_t> g_answerChanges{0};

}  // namespace

bool ExistsRemembered(CResMgr& manager, const std::string& name) {
    Memo& memo = TheMemo();
    const CFileMgr& files = CFileMgr::GetInstance();
    {
        std::lock_guard<std::mutex> hold(memo.lock);
        if (memo.archives != files.ArchiveCount() || memo.diskFirst != files.DataFolderFirst()) {
            memo.answers.clear();
            memo.archives = files.ArchiveCount();
            memo.diskFirst = files.DataFolderFirst();
        }
        auto& known = memo.answers[&manager];
        if (auto it = known.find(name); it != known.end()) return it->second;
    }
    // Asked without the lock, so a slow disk scan does not hold up other threads. Two threads may
    // both ask for the same name; emplace then keeps the answer stored first.
    const bool exists = manager.ExistsByName(name);
    std::lock_guard<std::mutex> hold(memo.lock);
    memo.answers[&manager].emplace(name, exists);
    return exists;
}

void ForgetResourceExistence() {
    Memo& memo = TheMemo();
    std::lock_guard<std::mutex> hold(memo.lock);
    memo.answers.clear();
    NoteResourceAnswersChanged();
}

// The release pairs with the acquire load in CurrentResourceAnswersEpoch.
void NoteResourceAnswersChanged() { g_answerChanges.fetch_add(1, std::memory_order_release); }

ResourceAnswersEpoch CurrentResourceAnswersEpoch() {
    const CFileMgr& files = CFileMgr::GetInstance();
    return {g_answerChanges.load(std::memory_order_acquire), files.ArchiveCount(), files.DataFolderFirst()};
}
