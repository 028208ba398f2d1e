#pragma once
// The practice server's accounts and characters, kept in one text file that
// is replaced atomically on every change, so a crash never leaves half a
// file. Passwords are kept only as salted PBKDF2-SHA256 digests.
#include "network/GamePackets.h"
#include "network/ItemPackets.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tal::practice {

struct Account {
    std::string name;
    std::string salt;    // hex
    std::string digest;  // hex
    uint32_t accountId = 0;
    uint8_t sex = 0;
};

// One shortcut record as the client sends it (0x0B21).
struct StoredShortcut {
    uint8_t kind = 0;  // 1 a skill, 0 an item
    uint32_t id = 0;   // 0: empty
    int16_t level = 0;
};

// An account's shortcut sets as its client last left them: set 0 with the
// two quick slots (indices 36 and 37), set 1, and each set's page offset.
struct AccountShortcuts {
    std::array<StoredShortcut, 38> set0{};
    std::array<StoredShortcut, 36> set1{};
    std::array<uint8_t, 2> pages{};
};

// An achievement as a character keeps it: a claimed reward stays claimed.
struct StoredAchievement {
    int32_t id = 0;
    uint8_t completed = 0;
    std::array<int32_t, 10> counters{};
    int32_t time = 0;
    uint8_t rewardTaken = 0;
};

// What a character holds from one session to the next: the purse, the bag,
// the storage and the cart, its attendance, whether the post's welcome came,
// and its cash-shop and roulette balances. Nothing of it is made again at a
// login.
struct StoredHoldings {
    // What the character grew to beyond the level and the parameters of its
    // record: the points to spend, the job level and both experiences, the
    // skill points and the learned skill levels. statusPoints < 0: nothing
    // kept yet (a store written before these were).
    int32_t statusPoints = -1;
    int32_t jobLevel = 1;
    int64_t baseExp = 0, jobExp = 0;
    int32_t skillPoints = 0;
    std::vector<std::pair<uint16_t, uint16_t>> skillLevels;  // skill id, level
    int32_t money = 0;
    std::vector<tal::net::ListItem> bag, storage, cart;
    int32_t daysChecked = 0;
    int64_t lastDay = -1;
    int32_t points = 0;
    bool welcomed = false;
    // What else buys goods: the cash shop's two balances, the roulette's three.
    uint32_t cash = 0, freeCash = 0;
    std::array<int32_t, 3> spins{};
    std::vector<StoredAchievement> achievements;
};

struct StoredCharacter {
    uint32_t accountId = 0;
    tal::net::CharacterRecord record;
};

class AccountStore {
public:
    // Reads the file; a missing file is an empty store. False with a reason
    // for a file that cannot be read or parsed (then nothing is kept).
    bool Load(const std::string& path, std::string& error);
    bool Save(std::string& error) const;

    // Rounds of each new password digest. A record keeps its own count, so a
    // store read later checks each password with the rounds it was made with.
    static constexpr int kDefaultDigestRounds = 200000;
    // Account ids start here; the server's own figures take ids below it.
    static constexpr uint32_t kFirstAccountId = 2000001;
    void SetDigestRounds(int rounds);

    // Adds an account (false when the name is taken or not a valid name).
    bool AddAccount(const std::string& name, const std::string& password, uint8_t sex);
    // The account when the name and password match, else null.
    const Account* CheckLogin(const std::string& name, const std::string& password) const;
    // A digest of fewer rounds than new ones take: quicker to check than an
    // unknown name's, so it is made again at the account's next login.
    bool IsDigestOld(const Account& account) const;
    // The account's digest made again at today's rounds with a new salt, when
    // it is old and the password is right; false changes nothing.
    bool RenewDigest(const std::string& name, const std::string& password);
    const Account* FindAccount(uint32_t accountId) const;
    const Account* CheckAccountName(const std::string& name) const;

    std::vector<const StoredCharacter*> CharactersOf(uint32_t accountId) const;
    StoredCharacter* FindCharacter(uint32_t charId);
    const StoredCharacter* FindCharacterByName(const std::string& name) const;
    // 0 on success; else the refusal code (0 name taken... see protocol.md) + 1.
    int MakeCharacter(uint32_t accountId, const tal::net::CharMake& make, tal::net::CharacterRecord& made);
    bool DeleteCharacter(uint32_t accountId, uint32_t charId);

    // A character's holdings; null before its first session.
    const StoredHoldings* HoldingsOf(uint32_t charId) const;
    void SetHoldings(uint32_t charId, const StoredHoldings& holdings);
    // The account's bank balance; none before its first use.
    std::optional<int64_t> BankOf(uint32_t accountId) const;
    void SetBank(uint32_t accountId, int64_t balance) { banks_[accountId] = balance; }

    // The account's shortcuts; an account without any takes `fresh`.
    AccountShortcuts& ShortcutsOf(uint32_t accountId, const AccountShortcuts& fresh);

    static constexpr int kSlots = 9;
    // Characters an account can hold while they are brought onto one server.
    static constexpr int kHeldSlots = 18;
    // The invented account whose characters come from several servers: while
    // it holds more than one server keeps, its player chooses the ones to keep.
    static constexpr const char* kMergingAccount = "hearthmerge";
    bool IsMerging(uint32_t accountId) const;
    // Gives the account up to count characters in slots from 0; the number made.
    int AddMergedCharacters(uint32_t accountId, int count);
    // Keeps the listed characters (1 to 9, all the account's own) and deletes
    // the account's others; the kept ones take slots from 0. False changes nothing.
    bool KeepCharacters(uint32_t accountId, const std::vector<uint32_t>& keep);
    // 0 renamed; 1 the name is taken, 2 not a valid name, 3 not the account's character.
    int RenameCharacter(uint32_t accountId, uint32_t charId, const std::string& name);
    // Names: 4..23 bytes of letters, digits and single spaces.
    static bool IsValidName(const std::string& name);

    // Second passwords: an account listed here is asked for one after its
    // character list; an empty digest asks the player to make one. Kept as
    // salted digests like the account passwords.
    static constexpr const char* kSecondPwdAccount = "keyward";
    static constexpr const char* kSecondPwdDigits = "4071";
    void AskSecondPassword(uint32_t accountId);
    bool SetSecondPassword(uint32_t accountId, const std::string& digits);
    bool AsksSecondPassword(uint32_t accountId) const { return secondPasswords_.count(accountId) != 0; }
    bool HasSecondPassword(uint32_t accountId) const;
    bool CheckSecondPassword(uint32_t accountId, const std::string& digits) const;
    void DropSecondPassword(uint32_t accountId) { secondPasswords_.erase(accountId); }

private:
    struct SecondPwdRecord {
        std::string salt, digest;  // empty: none made yet
    };
    int MakeCharacterIn(uint32_t accountId, const tal::net::CharMake& make, tal::net::CharacterRecord& made,
                        int slotLimit);

    std::string path_;
    std::vector<Account> accounts_;
    std::vector<StoredCharacter> characters_;
    std::map<uint32_t, AccountShortcuts> shortcuts_;
    std::map<uint32_t, SecondPwdRecord> secondPasswords_;
    std::map<uint32_t, StoredHoldings> holdings_;  // by character id
    std::map<uint32_t, int64_t> banks_;             // by account id
    int digestRounds_ = kDefaultDigestRounds;
    uint32_t nextAccountId_ = kFirstAccountId;
    uint32_t nextCharId_ = 150001;
};

}  // namespace tal::practice
