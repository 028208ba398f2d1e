#pragma once
// The clan the player belongs to: names, level, member counts, territory, id
// and the allied and antagonist clans. The clan packets fill it; the clan
// window, the chat input and the window factory read it. Made by the start-up
// list; reads no file.
#include <cstdint>
#include <string>
#include <vector>

class CClanInfoMgr {
public:
    enum Relation : int32_t { kAllied = 0, kAntagonist = 1 };
    struct RelationEntry {
        int32_t relation = kAllied;
        std::string name;
    };

    // False when the instance exists already.
    static bool CreateInstance();
    static void DestroyInstance();
    // Null when there is no instance.
    static CClanInfoMgr* GetInstance() { return instance_; }
    // The instance, or an empty record when there is none.
    static const CClanInfoMgr& Get();

    CClanInfoMgr();

    // Everything but the valid flag back to empty: no clan.
    void Clear();
    // One description names at most 255 clans of each kind, and each
    // description replaces the list: every relation it names is kept.
    static constexpr size_t kMaxRelations = 2 * 255;
    // What the clan-information packet says: the record is cleared first, so
    // counts that came before it go too. Relation names keep at most 23 bytes;
    // allies first, then antagonists, together at most kMaxRelations.
    void SetClanInfo(int32_t clanId, const std::string& clanName, const std::string& masterName,
                     const std::string& territory, const std::vector<std::string>& allies,
                     const std::vector<std::string>& antagonists);

    bool m_valid = false;
    std::string m_clanName;
    std::string m_masterName;
    int32_t m_level = 0;
    int32_t m_memberCount = 0;
    int32_t m_secondCount = 0;
    std::string m_territory;  // a map file name
    int32_t m_clanId = 0;
    bool m_inClan = false;
    std::vector<RelationEntry> m_relations;  // in packet order, allies first
    // The option that keeps clan chat out of the chat window; Clear leaves it.
    bool m_chatOff = false;

private:
    inline static CClanInfoMgr* instance_ = nullptr;
};
