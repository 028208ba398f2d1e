#pragma once
// Recognises and rewrites the inline tags of exchanged texts: item links,
// navigation links, message references and the "<NR>" marker. The texts
// come from other players and the server: nothing here trusts them.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CTagMgr {
public:
    static bool CreateInstance();
    static void DestroyInstance();
    static CTagMgr* GetInstance() { return s_instance; }

    bool HasLinkTag(std::string_view text) const;
    // True (after the chat line of message 3725) when the text links an item
    // the player neither carries, wears nor has in the cart.
    bool HasForeignItemLink(std::string_view text) const;
    // The payload of the link that the first "</ITEML>" at or after pos
    // closes (empty when no "<ITEML>" opens it); pos moves past that closing
    // tag. False when no closing tag follows.
    bool NextItemLink(std::string_view text, size_t& pos, std::string& payload) const;
    // -1 when the payload carries no item id.
    int32_t ItemIdFromLink(std::string_view payload) const;

    // The first navigation link shown as "<name x,y>"; a text whose link is
    // not closed is returned as it is.
    std::string ConvertNaviLink(const std::string& text) const;
    std::string ExtractNaviLink(const std::string& text) const;
    std::string FormatNaviLink(const std::string& link, bool bracketed) const;
    bool ParseNaviLink(const std::string& link, std::string& name, int32_t& x, int32_t& y) const;

    std::string ExpandMsgTags(const std::string& text) const;
    std::string ExpandMessage(const std::string& body, int number) const;
    void SplitArguments(const std::string& text, std::vector<std::string>& out) const;

    // (1, the text without its first "<NR>") or (0, the text).
    std::pair<int, std::string> StripNrTag(const std::string& text) const;

    std::string EncodeBase62(uint32_t value) const;
    int32_t DecodeBase62(std::string_view text) const;

    // Longest visible navigation link and formatted message piece.
    static constexpr size_t kNaviTextMax = 127;
    static constexpr size_t kMessagePieceMax = 163;
    // Nested message references followed before the rest stays as it is.
    static constexpr int kMaxMessagePasses = 64;

private:
    CTagMgr() = default;
    static inline CTagMgr* s_instance = nullptr;
    uint8_t ready_ = 1;
};
