/*
 * Keeps the practice server's accounts, characters, shortcuts, second passwords, holdings and bank
 * balances in memory, and reads and writes them as one tab-separated text file. Load fills the
 * lists and remembers the path; the other methods change only memory, so a change lasts only once
 * Save has rewritten the file. New ids are handed out above the highest ones loaded, so Load has
 * to come before anything is added. Passwords are kept only as what Digest makes of them, and each
 * salt field carries its own round count, so entries of different strength can stand side by side.
 */
#include "AccountStore.h"

#include "foundation/SecureZero.h"
#include "platform/Fs.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tal::practice {
namespace {

// A salt field without a count is from the first stores (20,000).
constexpr int kFirstIterations = 20000;
// The output length of SHA-256 in bytes. As hex text a digest is twice that, 64 characters, and
// Load refuses a stored digest of any other length.
constexpr size_t kDigestSize = 32;
// Four digits are few to guess whatever the count; the server's try limit guards them.
constexpr int kSecondPwdIterations = 20000;

// Two lower-case digits a byte, the high half first: 0xA7 gives "a7", and 16 salt bytes give 32
// characters.
std::string Hex(const uint8_t* bytes, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The salt field is "COUNT$SALT" (or a bare salt of the first stores): its
// count, 0 when the count is not a number.
int Rounds(const std::string& saltField) {
    // "20000$ab" gives 20000, while "$ab" and "12x$ab" both give 0, which Digest treats as a
    // failure.
    const size_t dollar = saltField.find('$');
    if (dollar == std::string::npos) return kFirstIterations;
    int iterations = 0;
    for (size_t i = 0; i < dollar; ++i) {
        // The limit is tested before the multiplication: iterations is at most 10,000,000 when it
        // passes, so the next value is at most 100,000,009 and fits an int. A further digit after
        // that gives 0.
        if (!std::isdigit(static_cast<unsigned char>(saltField[i])) || iterations > 10000000) return 0;
        iterations = iterations * 10 + (saltField[i] - '0');
    }
    return iterations;
}

// Returns an empty string on failure, so callers must test for it before storing or comparing the
// result. The part after the dollar sign goes into PBKDF2 as the text it is, not turned back into
// bytes; decoding it would change every digest already stored.
std::string Digest(const std::string& password, const std::string& saltField) {
    const int iterations = Rounds(saltField);
    if (iterations < 1) return {};
    const size_t dollar = saltField.find('$');
    const std::string salt = dollar == std::string::npos ? saltField : saltField.substr(dollar + 1);
    uint8_t out[kDigestSize];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), sizeof out, out) != 1)
        return {};
    return Hex(out, sizeof out);
}

// A file name ending in ".tmp" and digits: what WriteFileAtomically leaves
// behind when the process dies between writing and renaming.
bool IsStaleTemp(const std::string& name, const std::string& base) {
    // With the base "store", "store.tmp42" matches, but "store.tmp" does not, because at least one
    // digit has to follow the prefix.
    const std::string prefix = base + ".tmp";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Runs before the store is opened and reports nothing: the error_code overloads do not throw, and
// a folder that cannot be listed just ends the loop. increment sets the error anew, so one file
// that cannot be removed does not stop the sweep.
void RemoveStaleTemps(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path store(path);
    // A bare file name has no parent path, and an empty path cannot be listed, so the current
    // folder is named outright.
    const fs::path folder = store.has_parent_path() ? store.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (IsStaleTemp(it->path().filename().string(), store.filename().string()) && !it->is_directory(error))
            fs::remove(it->path(), error);
}

// An empty field between two tabs is kept, but one at the end of the line is lost: "a\t\tb" gives
// three fields and "a\t" only one. The field counts Load tests depend on this, so a writer must
// not end a line with an empty field.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// The whole text has to be a number: "12x" stops after two characters and is refused. stoll throws
// on text without digits and on values beyond long long, and both end as false. Use value only
// when the result is true.
bool ToInt(const std::string& text, long long& value) {
    if (text.empty()) return false;
    try {
        size_t used = 0;
        value = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// An item line's numbers after "item", the character and the place, each
// with its range: the fields of a list item in order.
struct ItemField {
    // Both ends are inclusive.
    long long low, high;
};
// The order here has to be the same as in ItemNumbers and ItemOf, since the three are matched by
// position alone. Each range is that of the type ItemOf casts to, so a value that passes Load's
// check is not cut short by the cast.
constexpr ItemField kItemFields[] = {
    {-32768, 32767}, {0, 0xFFFFFFFFLL}, {0, 255}, {-32768, 32767}, {0, 0xFFFFFFFFLL}, {0, 0xFFFFFFFFLL}, {0, 255},
    {0, 0xFFFFFFFFLL}, {0, 0xFFFFFFFFLL}, {0, 0xFFFFFFFFLL}, {0, 0xFFFFFFFFLL}, {0, 0xFFFFFFFFLL}, {0, 65535},
    {0, 65535}, {0, 255},
    // five options: id, value, parameter
    {-32768, 32767}, {-32768, 32767}, {0, 255}, {-32768, 32767}, {-32768, 32767}, {0, 255},
    {-32768, 32767}, {-32768, 32767}, {0, 255}, {-32768, 32767}, {-32768, 32767}, {0, 255},
    {-32768, 32767}, {-32768, 32767}, {0, 255}};
constexpr size_t kItemFieldCount = std::size(kItemFields);
// More than any practice character carries: a damaged store cannot make one huge.
constexpr size_t kMaxHeldItems = 2000;
// Far more than the practice set defines; a file listing more is damaged.
constexpr size_t kMaxKeptAchievements = 256;
// More than the practice tree holds; a longer list is no store of ours.
constexpr size_t kMaxKeptSkills = 64;
// The tag, the character, the id, the completed mark, the time and the reward mark make six
// fields, which leaves ten for the counters.
constexpr size_t kAchievementFieldCount = 16;

// Widens each field to long long so that signed and unsigned ones go through one list, and
// one-byte fields are printed as numbers and not as characters.
std::vector<long long> ItemNumbers(const tal::net::ListItem& i) {
    std::vector<long long> n = {i.index, i.itemId, i.type, i.count, i.locations, i.worn, i.refine};
    for (uint32_t card : i.cards) n.push_back(card);
    n.insert(n.end(), {i.expireTime, i.bindType, i.look, i.flags});
    for (const tal::net::ListItemOption& o : i.options) n.insert(n.end(), {o.id, o.value, o.param});
    return n;
}

// Expects kItemFieldCount values already checked against kItemFields; it tests neither the length
// nor the ranges. k steps through the list once, so a field added here shifts all that follow and
// needs its place in the table and in ItemNumbers too.
tal::net::ListItem ItemOf(const std::vector<long long>& n) {
    tal::net::ListItem i;
    size_t k = 0;
    i.index = static_cast<int16_t>(n[k++]);
    i.itemId = static_cast<uint32_t>(n[k++]);
    i.type = static_cast<uint8_t>(n[k++]);
    i.count = static_cast<int16_t>(n[k++]);
    i.locations = static_cast<uint32_t>(n[k++]);
    i.worn = static_cast<uint32_t>(n[k++]);
    i.refine = static_cast<uint8_t>(n[k++]);
    for (uint32_t& card : i.cards) card = static_cast<uint32_t>(n[k++]);
    i.expireTime = static_cast<uint32_t>(n[k++]);
    i.bindType = static_cast<uint16_t>(n[k++]);
    i.look = static_cast<uint16_t>(n[k++]);
    i.flags = static_cast<uint8_t>(n[k++]);
    for (tal::net::ListItemOption& o : i.options) {
        o.id = static_cast<int16_t>(n[k++]);
        o.value = static_cast<int16_t>(n[k++]);
        o.param = static_cast<uint8_t>(n[k++]);
    }
    return i;
}

}  // namespace

// Null means nothing is stored for the character. Otherwise the result points at the stored entry
// itself and not at a copy, so a later SetHoldings for the same id shows through it.
const StoredHoldings* AccountStore::HoldingsOf(uint32_t charId) const {
    const auto it = holdings_.find(charId);
    return it == holdings_.end() ? nullptr : &it->second;
}

// Replaces the whole entry, items, skills and achievements included, so the caller passes the
// complete holdings and not just what changed.
void AccountStore::SetHoldings(uint32_t charId, const StoredHoldings& holdings) { holdings_[charId] = holdings; }

// No entry and a balance of 0 are different answers: the first gives nullopt, the second gives 0.
std::optional<int64_t> AccountStore::BankOf(uint32_t accountId) const {
    const auto it = banks_.find(accountId);
    if (it == banks_.end()) return std::nullopt;
    return it->second;
}

// Allows 4 to 23 letters and digits with single spaces between them, for accounts and characters
// alike. "Hask Morrow" passes; two spaces in a row do not. Tabs and line breaks are refused as
// well, and the store needs that because they separate its fields and lines.
bool AccountStore::IsValidName(const std::string& name) {
    if (name.size() < 4 || name.size() > 23 || name.front() == ' ' || name.back() == ' ') return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // Looking one back is within bounds: a name that starts with a space was refused above, so
        // a space is first met at i = 1 or later.
        if (c == ' ' && name[i - 1] == ' ') return false;
        if (c != ' ' && !std::isalnum(c)) return false;
    }
    return true;
}

// An empty path gives a store that lives in memory only: nothing is read, true is returned, and
// Save will write nothing.
bool AccountStore::Load(const std::string& path, std::string& error) {
    path_ = path;
    accounts_.clear();
    shortcuts_.clear();
    characters_.clear();
    secondPasswords_.clear();
    holdings_.clear();
    banks_.clear();
    if (!path.empty()) RemoveStaleTemps(path);
    std::ifstream in(path);
    if (!in) return true;  // a new store
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line);
        std::vector<long long> n;
        long long owner = 0;  // a second password's account
        // Reads the fields from the given one to the last into n, so n[0] is field "from" and not
        // field 0. n is shared by the branches below, and each branch that uses it fills it anew
        // first. Tag and field count are tested before the call, so text fields of other lines are
        // not parsed in vain.
        auto numbers = [&](size_t from) {
            n.clear();
            for (size_t i = from; i < f.size(); ++i) {
                long long v;
                if (!ToInt(f[i], v)) return false;
                n.push_back(v);
            }
            return true;
        };
        // A line whose shape fits none of the branches runs on down to bad. Inside a branch the
        // shape is already accepted, and goto bad refuses the values. Here n[0] is the account id
        // and n[1] the sex.
        if (f.size() == 6 && f[0] == "account" && numbers(4)) {
            Account a{f[1], f[2], f[3], static_cast<uint32_t>(n[0]), static_cast<uint8_t>(n[1] != 0)};
            if (!IsValidName(a.name) || a.digest.size() != kDigestSize * 2) goto bad;
            accounts_.push_back(a);
            // Keeps the next id one above the highest seen, whatever the order of the lines: ids 7
            // and then 3 still leave it at 8 or more.
            nextAccountId_ = std::max(nextAccountId_, a.accountId + 1);
            continue;
        }
        // Nineteen fields, less the tag and the two texts, leave sixteen numbers. n skips the
        // texts, so its places do not follow those of f: the slot is f[5] but n[2], the six stats
        // are n[9] to n[14] and the sex is n[15].
        if (f.size() == 19 && f[0] == "character" && IsValidName(f[3])) {
            // Every field but the two texts (name and map) is a number.
            bool numeric = true;
            n.clear();
            for (size_t i = 1; i < f.size() && numeric; ++i) {
                long long v = 0;
                if (i != 3 && i != 4) numeric = ToInt(f[i], v), n.push_back(v);
            }
            if (!numeric) goto bad;
            StoredCharacter c;
            c.accountId = static_cast<uint32_t>(n[0]);
            tal::net::CharacterRecord& r = c.record;
            r.charId = static_cast<int32_t>(n[1]);
            r.name = f[3];
            r.mapName = f[4];
            r.slot = static_cast<uint8_t>(n[2]);
            r.job = static_cast<int16_t>(n[3]);
            r.baseLevel = static_cast<int16_t>(n[4]);
            r.hairStyle = static_cast<int16_t>(n[5]);
            r.hairColour = static_cast<int16_t>(n[6]);
            // Only the maximum is in the file, so a loaded character starts with full hp and sp.
            r.hp = r.maxHp = static_cast<int32_t>(n[7]);
            r.sp = r.maxSp = static_cast<int16_t>(n[8]);
            for (int i = 0; i < 6; ++i) r.stats[i] = static_cast<uint8_t>(n[9 + i]);
            r.sex = static_cast<uint8_t>(n[15] != 0);
            // The limit is kHeldSlots and not kSlots, because an account with merged characters
            // may hold more than a normal one until KeepCharacters has run.
            if (r.slot >= kHeldSlots) goto bad;
            characters_.push_back(c);
            nextCharId_ = std::max(nextCharId_, static_cast<uint32_t>(r.charId) + 1);
            continue;
        }
        // Makes the account's entry, which the "shortcut" lines after it need; a "shortcut" line
        // that comes first is refused. The two page numbers go from 0 to 3.
        if (f.size() == 4 && f[0] == "shortcuts" && numbers(1) && n[1] >= 0 && n[1] < 4 && n[2] >= 0 && n[2] < 4) {
            AccountShortcuts& held = shortcuts_[static_cast<uint32_t>(n[0])];
            held.pages = {static_cast<uint8_t>(n[1]), static_cast<uint8_t>(n[2])};
            continue;
        }
        if (f.size() == 7 && f[0] == "shortcut" && numbers(1) && shortcuts_.count(static_cast<uint32_t>(n[0]))) {
            AccountShortcuts& held = shortcuts_[static_cast<uint32_t>(n[0])];
            const long long set = n[1], index = n[2];
            // Set 0 has places 0 to 37 and set 1 has 0 to 35, so index 36 is good in the first and
            // refused in the second. The check must come before the arrays are indexed.
            const bool fits = (set == 0 && index >= 0 && index < 38) || (set == 1 && index >= 0 && index < 36);
            if (!fits || n[4] < 0 || n[4] > 0xFFFFFFFFLL || n[5] < -32768 || n[5] > 32767) goto bad;
            StoredShortcut& slot = set == 0 ? held.set0[static_cast<size_t>(index)] : held.set1[static_cast<size_t>(index)];
            slot = {static_cast<uint8_t>(n[3] != 0), static_cast<uint32_t>(n[4]), static_cast<int16_t>(n[5])};
            continue;
        }
        // Only the account is a number here, so it is parsed alone; salt and digest stay text. A
        // "-" stands for an empty one, and both have to be "-" or neither: the pair means that a
        // second password was asked for but is not set yet.
        if (f.size() == 4 && f[0] == "secondpwd" && ToInt(f[1], owner)) {
            if (owner <= 0 || owner > 0xFFFFFFFFLL || (f[2] == "-") != (f[3] == "-")) goto bad;
            SecondPwdRecord record;
            if (f[2] != "-") record = {f[2], f[3]};
            if (!record.digest.empty() && record.digest.size() != kDigestSize * 2) goto bad;
            secondPasswords_[static_cast<uint32_t>(owner)] = record;
            continue;
        }
        // Twelve fields, of which the last three are the spins. The range test starts at n[1]
        // because n[0], the character id, may go up to the unsigned limit.
        if (f.size() == 12 && f[0] == "holdings" && numbers(1) && n[0] > 0 && n[0] <= 0xFFFFFFFFLL &&
            std::all_of(n.begin() + 1, n.end(), [](long long v) { return v >= INT32_MIN && v <= INT32_MAX; }) &&
            n[1] >= 0 && n[2] >= 0 && n[4] >= 0 && n[6] >= 0 && n[7] >= 0) {
            StoredHoldings& h = holdings_[static_cast<uint32_t>(n[0])];
            // A second "holdings" line for the same character starts afresh, dropping whatever the
            // lines before it had added, so items are not doubled.
            h = {};
            h.money = static_cast<int32_t>(n[1]);
            h.daysChecked = static_cast<int32_t>(n[2]);
            h.lastDay = n[3];
            h.points = static_cast<int32_t>(n[4]);
            h.welcomed = n[5] != 0;
            h.cash = static_cast<uint32_t>(n[6]);
            h.freeCash = static_cast<uint32_t>(n[7]);
            for (size_t i = 0; i < 3; ++i) h.spins[i] = static_cast<int32_t>(n[8 + i]);
            continue;
        }
        // Counts only after the character's "holdings" line, as do the skill, item and achievement
        // lines. The experience values have no upper limit but that of long long, while the others
        // must fit 32 bits.
        if (f.size() == 7 && f[0] == "growth" && numbers(1) && holdings_.count(static_cast<uint32_t>(n[0])) &&
            n[1] >= 0 && n[1] <= INT32_MAX && n[2] >= 1 && n[2] <= INT32_MAX && n[3] >= 0 && n[4] >= 0 &&
            n[5] >= 0 && n[5] <= INT32_MAX) {
            StoredHoldings& h = holdings_[static_cast<uint32_t>(n[0])];
            h.statusPoints = static_cast<int32_t>(n[1]);
            h.jobLevel = static_cast<int32_t>(n[2]);
            h.baseExp = n[3];
            h.jobExp = n[4];
            h.skillPoints = static_cast<int32_t>(n[5]);
            continue;
        }
        if (f.size() == 4 && f[0] == "skill" && numbers(1) && holdings_.count(static_cast<uint32_t>(n[0])) &&
            n[1] > 0 && n[1] <= 0xFFFF && n[2] >= 0 && n[2] <= 0xFFFF) {
            std::vector<std::pair<uint16_t, uint16_t>>& levels = holdings_[static_cast<uint32_t>(n[0])].skillLevels;
            // Tested before adding, so the 64th skill is still taken and the 65th makes the whole
            // file bad.
            if (levels.size() >= kMaxKeptSkills) goto bad;
            levels.emplace_back(static_cast<uint16_t>(n[1]), static_cast<uint16_t>(n[2]));
            continue;
        }
        // n[0] is the character and n[1] the place: 0 for the bag, 1 for storage, 2 for the cart.
        // The item's own numbers start at n[2] and are copied out so that they line up with
        // kItemFields.
        if (f.size() == 3 + kItemFieldCount && f[0] == "item" && numbers(1) &&
            holdings_.count(static_cast<uint32_t>(n[0])) && n[1] >= 0 && n[1] <= 2) {
            const std::vector<long long> values(n.begin() + 2, n.end());
            for (size_t i = 0; i < kItemFieldCount; ++i)
                if (values[i] < kItemFields[i].low || values[i] > kItemFields[i].high) goto bad;
            StoredHoldings& h = holdings_[static_cast<uint32_t>(n[0])];
            std::vector<tal::net::ListItem>& place = n[1] == 0 ? h.bag : n[1] == 1 ? h.storage : h.cart;
            if (place.size() >= kMaxHeldItems) goto bad;
            place.push_back(ItemOf(values));
            continue;
        }
        if (f.size() == kAchievementFieldCount && f[0] == "achievement" && numbers(1) &&
            holdings_.count(static_cast<uint32_t>(n[0])) &&
            std::all_of(n.begin() + 1, n.end(), [](long long v) { return v >= INT32_MIN && v <= INT32_MAX; })) {
            std::vector<StoredAchievement>& kept = holdings_[static_cast<uint32_t>(n[0])].achievements;
            const auto id = static_cast<int32_t>(n[1]);
            // An id may appear once per character; a repeated one is refused and does not
            // overwrite the first.
            const bool known = std::any_of(kept.begin(), kept.end(), [id](const StoredAchievement& a) { return a.id == id; });
            if (known || kept.size() >= kMaxKeptAchievements || (n[2] != 0 && n[2] != 1) || (n[4] != 0 && n[4] != 1))
                goto bad;
            StoredAchievement a;
            a.id = id;
            a.completed = static_cast<uint8_t>(n[2]);
            a.time = static_cast<int32_t>(n[3]);
            a.rewardTaken = static_cast<uint8_t>(n[4]);
            for (size_t i = 0; i < a.counters.size(); ++i) a.counters[i] = static_cast<int32_t>(n[5 + i]);
            kept.push_back(a);
            continue;
        }
        // The balance has to fit 32 bits although it is kept in a wider type. A later line for the
        // same account replaces the earlier one.
        if (f.size() == 3 && f[0] == "bank" && numbers(1) && n[0] > 0 && n[0] <= 0xFFFFFFFFLL && n[1] >= 0 &&
            n[1] <= INT32_MAX) {
            banks_[static_cast<uint32_t>(n[0])] = n[1];
            continue;
        }
    // Reached by goto and by falling through all the branches. All the lists are emptied, so a
    // failed load leaves no half-read store behind. The line number in the message counts blank
    // and comment lines too, as an editor does.
    bad:
        error = path + ":" + std::to_string(lineNumber) + ": not an account or character line";
        holdings_.clear();
        banks_.clear();
        secondPasswords_.clear();
        accounts_.clear();
        characters_.clear();
        shortcuts_.clear();
        return false;
    }
    return true;
}

// Builds the whole text first and then hands it over in one piece. The order of fields and lines
// is the one Load expects: an owner's "shortcuts" or "holdings" line has to come before the lines
// that hang on it. A new field means changing both methods and the field count in Load.
bool AccountStore::Save(std::string& error) const {
    if (path_.empty()) return true;
    std::ostringstream out;
    out << "# Practice server accounts and characters; rewritten whole on every change.\n";
    for (const Account& a : accounts_)
        out << "account\t" << a.name << '\t' << a.salt << '\t' << a.digest << '\t' << a.accountId << '\t'
            << int(a.sex) << '\n';
    for (const StoredCharacter& c : characters_) {
        const tal::net::CharacterRecord& r = c.record;
        out << "character\t" << c.accountId << '\t' << r.charId << '\t' << r.name << '\t' << r.mapName << '\t'
            << int(r.slot) << '\t' << r.job << '\t' << r.baseLevel << '\t' << r.hairStyle << '\t' << r.hairColour
            << '\t' << r.maxHp << '\t' << r.maxSp;
        for (uint8_t s : r.stats) out << '\t' << int(s);
        out << '\t' << int(r.sex) << '\n';
    }
    for (const auto& entry : shortcuts_) {
        const uint32_t accountId = entry.first;
        const AccountShortcuts& held = entry.second;
        out << "shortcuts\t" << accountId << '\t' << int(held.pages[0]) << '\t' << int(held.pages[1]) << '\n';
        // Places with id 0 are left out, and so they keep their default value when the file is
        // loaded again.
        auto write = [&out, accountId](int set, int index, const StoredShortcut& slot) {
            if (slot.id != 0)
                out << "shortcut\t" << accountId << '\t' << set << '\t' << index << '\t' << int(slot.kind) << '\t'
                    << slot.id << '\t' << slot.level << '\n';
        };
        for (size_t i = 0; i < held.set0.size(); ++i) write(0, static_cast<int>(i), held.set0[i]);
        for (size_t i = 0; i < held.set1.size(); ++i) write(1, static_cast<int>(i), held.set1[i]);
    }
    // Empty texts are written as "-" because Split would lose an empty last field, and the line
    // would then fail the count of four.
    for (const auto& [accountId, record] : secondPasswords_)
        out << "secondpwd\t" << accountId << '\t' << (record.salt.empty() ? "-" : record.salt) << '\t'
            << (record.digest.empty() ? "-" : record.digest) << '\n';
    for (const auto& [charId, h] : holdings_) {
        // Cash is capped at INT32_MAX since Load refuses anything above it, and one such line
        // would make the whole store unreadable.
        out << "holdings\t" << charId << '\t' << h.money << '\t' << h.daysChecked << '\t' << h.lastDay << '\t'
            << h.points << '\t' << (h.welcomed ? 1 : 0) << '\t' << std::min<uint32_t>(h.cash, INT32_MAX) << '\t'
            << std::min<uint32_t>(h.freeCash, INT32_MAX);
        for (int32_t spins : h.spins) out << '\t' << spins;
        out << '\n';
        // A negative statusPoints means no growth is recorded, and then the skills are not written
        // either. With 0 or more the line is written, and Load wants its job level to be at least
        // 1.
        if (h.statusPoints >= 0) {
            out << "growth\t" << charId << '\t' << h.statusPoints << '\t' << h.jobLevel << '\t' << h.baseExp << '\t'
                << h.jobExp << '\t' << h.skillPoints << '\n';
            for (const auto& [skill, level] : h.skillLevels)
                out << "skill\t" << charId << '\t' << skill << '\t' << level << '\n';
        }
        // Counts 0, 1, 2 along the list of the three containers, so their order here fixes the
        // place numbers in the file and must stay bag, storage, cart.
        int place = 0;
        for (const std::vector<tal::net::ListItem>* items : {&h.bag, &h.storage, &h.cart}) {
            for (const tal::net::ListItem& item : *items) {
                out << "item\t" << charId << '\t' << place;
                for (long long v : ItemNumbers(item)) out << '\t' << v;
                out << '\n';
            }
            ++place;
        }
        for (const StoredAchievement& a : h.achievements) {
            out << "achievement\t" << charId << '\t' << a.id << '\t' << int(a.completed) << '\t' << a.time << '\t'
                << int(a.rewardTaken);
            for (int32_t counter : a.counters) out << '\t' << counter;
            out << '\n';
        }
    }
    for (const auto& [accountId, balance] : banks_) out << "bank\t" << accountId << '\t' << balance << '\n';
    // Salted digests only, but still nobody else's to read.
    if (!tal::platform::WriteFileAtomically(path_, out.str(), 0600)) {
        error = "cannot write " + path_;
        return false;
    }
    return true;
}

// fresh is used only when the account has no entry yet, and is then stored, so the next Save
// writes it. The result is the stored entry: changing it changes the store.
AccountShortcuts& AccountStore::ShortcutsOf(uint32_t accountId, const AccountShortcuts& fresh) {
    return shortcuts_.try_emplace(accountId, fresh).first->second;
}

// Can lower the count for new digests but not raise it above the default. Digests already stored
// keep their own count.
void AccountStore::SetDigestRounds(int rounds) { digestRounds_ = std::clamp(rounds, 1, kDefaultDigestRounds); }

// Fails on a bad or taken name, an empty password, or when random bytes or the digest cannot be
// had; no account is added in those cases. Names are compared exactly, so "Anna" and "anna" are
// two accounts.
bool AccountStore::AddAccount(const std::string& name, const std::string& password, uint8_t sex) {
    if (!IsValidName(name) || password.empty()) return false;
    for (const Account& a : accounts_)
        if (a.name == name) return false;
    uint8_t saltBytes[16];
    if (RAND_bytes(saltBytes, sizeof saltBytes) != 1) return false;
    Account a{name, std::to_string(digestRounds_) + "$" + Hex(saltBytes, sizeof saltBytes), {}, nextAccountId_++, sex};
    a.digest = Digest(password, a.salt);
    if (a.digest.empty()) return false;
    accounts_.push_back(a);
    return true;
}

// Compares counts only. A salt field without a count has 20,000, so it is old as soon as
// digestRounds_ is higher.
bool AccountStore::IsDigestOld(const Account& account) const { return Rounds(account.salt) < digestRounds_; }

// Needs the password in clear, since a digest cannot be turned into one with more rounds. False
// also means that there was nothing to renew, so it is not an error by itself.
bool AccountStore::RenewDigest(const std::string& name, const std::string& password) {
    auto it = std::find_if(accounts_.begin(), accounts_.end(), [&](const Account& a) { return a.name == name; });
    Account* account = it == accounts_.end() ? nullptr : &*it;
    if (!account || !IsDigestOld(*account) || CheckLogin(name, password) != account) return false;
    uint8_t saltBytes[16];
    if (RAND_bytes(saltBytes, sizeof saltBytes) != 1) return false;
    const std::string salt = std::to_string(digestRounds_) + "$" + Hex(saltBytes, sizeof saltBytes);
    const std::string digest = Digest(password, salt);
    if (digest.empty()) return false;
    // Salt and digest belong together and are replaced only after both new ones are ready. A
    // failure above leaves the old pair, and the password still works.
    account->salt = salt;
    account->digest = digest;
    return true;
}

// An entry with empty texts marks that a second password is wanted. try_emplace leaves an existing
// one as it is, so asking again does not wipe a password already set.
void AccountStore::AskSecondPassword(uint32_t accountId) { secondPasswords_.try_emplace(accountId); }

// Takes exactly four characters from '0' to '9', and replaces any earlier second password.
bool AccountStore::SetSecondPassword(uint32_t accountId, const std::string& digits) {
    if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    uint8_t saltBytes[16];
    if (RAND_bytes(saltBytes, sizeof saltBytes) != 1) return false;
    // Follows digestRounds_ downwards only: with 1,000 set it uses 1,000, and with anything above
    // 20,000 it stays at 20,000.
    const int rounds = std::min(kSecondPwdIterations, digestRounds_);
    SecondPwdRecord record{std::to_string(rounds) + "$" + Hex(saltBytes, sizeof saltBytes), {}};
    record.digest = Digest(digits, record.salt);
    if (record.digest.empty()) return false;
    secondPasswords_[accountId] = record;
    return true;
}

bool AccountStore::HasSecondPassword(uint32_t accountId) const {
    const auto it = secondPasswords_.find(accountId);
    return it != secondPasswords_.end() && !it->second.digest.empty();
}

// False both for a wrong password and for one not set; HasSecondPassword tells the two apart. The
// sizes are compared first because CRYPTO_memcmp reads the given length from both sides, and a
// failed Digest is empty. The comparison itself takes the same time wherever the texts differ.
bool AccountStore::CheckSecondPassword(uint32_t accountId, const std::string& digits) const {
    const auto it = secondPasswords_.find(accountId);
    if (it == secondPasswords_.end() || it->second.digest.empty()) return false;
    const std::string digest = Digest(digits, it->second.salt);
    return digest.size() == it->second.digest.size() &&
           CRYPTO_memcmp(digest.data(), it->second.digest.data(), digest.size()) == 0;
}

// Names are unique, so the first match decides and a wrong password ends the search. The result
// points into accounts_, so do not hold on to it while accounts are being added.
const Account* AccountStore::CheckLogin(const std::string& name, const std::string& password) const {
    for (const Account& a : accounts_) {
        if (a.name != name) continue;
        const std::string digest = Digest(password, a.salt);
        if (digest.size() == a.digest.size() && CRYPTO_memcmp(digest.data(), a.digest.data(), digest.size()) == 0)
            return &a;
        return nullptr;
    }
    // The same work for a name that does not exist, so the time of the
    // answer does not tell which names do.
    Digest(password, std::to_string(digestRounds_) + "$00000000000000000000000000000000");
    return nullptr;
}

const Account* AccountStore::FindAccount(uint32_t accountId) const {
    for (const Account& a : accounts_)
        if (a.accountId == accountId) return &a;
    return nullptr;
}

// A lookup by name alone; despite its likeness to CheckLogin, a result here says nothing about the
// password.
const Account* AccountStore::CheckAccountName(const std::string& name) const {
    for (const Account& a : accounts_)
        if (a.name == name) return &a;
    return nullptr;
}

// The order is that of the store and not of the slots. The pointers lead into characters_, so use
// them before characters are made or removed.
std::vector<const StoredCharacter*> AccountStore::CharactersOf(uint32_t accountId) const {
    std::vector<const StoredCharacter*> out;
    for (const StoredCharacter& c : characters_)
        if (c.accountId == accountId) out.push_back(&c);
    return out;
}

// The record holds the id as a signed number, so it is cast back before comparing. The result can
// be written to, and Save will keep such changes.
StoredCharacter* AccountStore::FindCharacter(uint32_t charId) {
    for (StoredCharacter& c : characters_)
        if (static_cast<uint32_t>(c.record.charId) == charId) return &c;
    return nullptr;
}

// Searches the characters of every account, as names are unique across the whole store.
const StoredCharacter* AccountStore::FindCharacterByName(const std::string& name) const {
    for (const StoredCharacter& c : characters_)
        if (c.record.name == name) return &c;
    return nullptr;
}

int AccountStore::MakeCharacter(uint32_t accountId, const tal::net::CharMake& make, tal::net::CharacterRecord& made) {
    return MakeCharacterIn(accountId, make, made, kSlots);
}

// Returns 0 when made, 1 for a name already taken, 2 for a bad name or bad stats, and 3 for a slot
// that is in use or not below slotLimit. Nothing is stored and no id is used up unless the result
// is 0.
int AccountStore::MakeCharacterIn(uint32_t accountId, const tal::net::CharMake& make, tal::net::CharacterRecord& made,
                                  int slotLimit) {
    if (!IsValidName(make.name)) return 2;
    for (const StoredCharacter& c : characters_) {
        if (c.record.name == make.name) return 1;
        if (c.accountId == accountId && c.record.slot == make.slot) return 3;
    }
    if (make.slot >= slotLimit) return 3;
    int total = 0;
    for (uint8_t s : make.stats) {
        if (s < 1 || s > 9) return 2;
        total += s;
    }
    // Six stats of 1 to 9 have to add up to exactly 30: six fives pass, and so do 9, 9, 9, 1, 1,
    // 1.
    if (total != 30) return 2;
    const Account* account = FindAccount(accountId);
    StoredCharacter c;
    c.accountId = accountId;
    tal::net::CharacterRecord& r = c.record;
    r.charId = static_cast<int32_t>(nextCharId_++);
    r.name = make.name;
    r.mapName = "sample.gat";
    r.slot = make.slot;
    // Hair values above the limits are brought down to them and do not fail the request.
    r.hairStyle = static_cast<int16_t>(std::min<int>(make.hairStyle, 30));
    r.hairColour = static_cast<int16_t>(std::min<int>(make.hairColour, 8));
    r.stats = make.stats;
    // With 5 in both stats this gives 65 hp and 20 sp; with 9 in both, 85 and 28.
    r.maxHp = r.hp = 40 + 5 * make.stats[2];
    r.maxSp = r.sp = static_cast<int16_t>(10 + 2 * make.stats[3]);
    r.sex = account ? account->sex : 0;
    characters_.push_back(c);
    made = r;
    return 0;
}

// Both ids have to match, so one account cannot delete a character of another.
bool AccountStore::DeleteCharacter(uint32_t accountId, uint32_t charId) {
    auto it = std::find_if(characters_.begin(), characters_.end(), [&](const StoredCharacter& c) {
        return c.accountId == accountId && static_cast<uint32_t>(c.record.charId) == charId;
    });
    if (it == characters_.end()) return false;
    // The holdings must go with the character. Load works out the next id from the highest one
    // still stored, so a deleted id can be given out again, and its new owner would find the old
    // items.
    holdings_.erase(charId);
    characters_.erase(it);
    return true;
}

// True only for the one account name, and only while it holds more than kSlots characters, so a
// successful KeepCharacters ends it.
bool AccountStore::IsMerging(uint32_t accountId) const {
    const Account* account = FindAccount(accountId);
    return account && account->name == kMergingAccount && CharactersOf(accountId).size() > static_cast<size_t>(kSlots);
}

int AccountStore::AddMergedCharacters(uint32_t accountId, int count) {
    // Invented names for the characters that came from the other servers.
    static const char* const kMergedNames[kHeldSlots] = {
        "Brannoc",  "Elswythe", "Ferrowin", "Gildrie", "Hask Morrow", "Ilvane",  "Joriel",  "Kestrin", "Lumaro",
        "Mirefen",  "Nessaly",  "Orvanne",  "Pellick", "Quennet",     "Rowanthe", "Sablewin", "Torvick", "Ulmara"};
    // The name table needs one entry for each held slot: raising kHeldSlots alone would leave null
    // pointers at its end, which std::string cannot be built from.
    int made = 0;
    for (int i = 0; i < count && i < kHeldSlots; ++i) {
        tal::net::CharMake make;
        make.name = kMergedNames[i];
        make.slot = static_cast<uint8_t>(i);
        make.stats = {5, 5, 5, 5, 5, 5};
        make.hairStyle = static_cast<uint16_t>(1 + i % 4);
        make.hairColour = static_cast<uint16_t>(i % 5);
        tal::net::CharacterRecord record;
        // A name or slot already in use skips that character and the rest go on, so the result can
        // be smaller than count.
        if (MakeCharacterIn(accountId, make, record, kHeldSlots) != 0) continue;
        // record is a copy, so the level has to be set on the stored character. The levels rise by
        // 7 from 10: the fourth one, i = 3, gets 31.
        if (StoredCharacter* stored = FindCharacter(static_cast<uint32_t>(record.charId)))
            stored->record.baseLevel = static_cast<int16_t>(10 + 7 * i);
        ++made;
    }
    return made;
}

// Takes from one up to kSlots ids, each of them the account's own and named once. All are checked
// before anything is removed, so a refused list changes nothing.
bool AccountStore::KeepCharacters(uint32_t accountId, const std::vector<uint32_t>& keep) {
    if (keep.empty() || keep.size() > static_cast<size_t>(kSlots)) return false;
    for (uint32_t id : keep) {
        const StoredCharacter* c = FindCharacter(id);
        if (!c || c->accountId != accountId || std::count(keep.begin(), keep.end(), id) != 1) return false;
    }
    characters_.erase(std::remove_if(characters_.begin(), characters_.end(),
                                     [&](const StoredCharacter& c) {
                                         const bool gone = c.accountId == accountId &&
                                                           std::find(keep.begin(), keep.end(),
                                                                     static_cast<uint32_t>(c.record.charId)) == keep.end();
                                         // remove_if asks once for each character, which makes
                                         // this the place to drop the holdings too; after the
                                         // removal the ids of those gone could no longer be read.
                                         if (gone) holdings_.erase(static_cast<uint32_t>(c.record.charId));
                                         return gone;
                                     }),
                      characters_.end());
    // The kept ones fill the slots of one server from the first, in their old order.
    std::vector<StoredCharacter*> mine;
    // The pointers are gathered only now because the erase above moves the remaining characters.
    // Kept slots 2, 7 and 11 become 0, 1 and 2.
    for (StoredCharacter& c : characters_)
        if (c.accountId == accountId) mine.push_back(&c);
    std::sort(mine.begin(), mine.end(), [](auto* a, auto* b) { return a->record.slot < b->record.slot; });
    for (size_t i = 0; i < mine.size(); ++i) mine[i]->record.slot = static_cast<uint8_t>(i);
    return true;
}

// Returns 0 when renamed, 1 for a taken name, 2 for a bad one and 3 when the character is not the
// account's. The search includes the character itself, so its present name also counts as taken.
int AccountStore::RenameCharacter(uint32_t accountId, uint32_t charId, const std::string& name) {
    StoredCharacter* c = FindCharacter(charId);
    if (!c || c->accountId != accountId) return 3;
    if (!IsValidName(name)) return 2;
    for (const StoredCharacter& other : characters_)
        if (other.record.name == name) return 1;
    c->record.name = name;
    return 0;
}

}  // namespace tal::practice
