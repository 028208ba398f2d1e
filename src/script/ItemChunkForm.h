#pragma once
// An item's tagged form in the layout its writer makes: every record in tag
// order at its own width, the text's length the only one that varies. A
// list reader checks a form with Find and, when it is in this layout, makes
// the entry straight from it (ItemInfo(const ItemChunkForm&)).
#include <cstddef>
#include <cstdint>
#include <span>

namespace tal {

namespace item_form {

// Every record's header is 6 bytes: 16-bit tag, 32-bit length.
inline constexpr size_t kHeader = 6;
// The value widths of the records before and after the text.
inline constexpr uint32_t kWidthsBefore[9] = {4, 4, 4, 4, 4, 4, 4, 16, 4};
inline constexpr uint32_t kWidthsAfter[6] = {1, 1, 4, 2, 4, 4};

// The offset of the n-th record's value, the records laid from start on.
template <size_t N>
constexpr size_t ValueAt(const uint32_t (&widths)[N], size_t n, size_t start) {
    for (size_t i = 0; i < n; ++i) start += kHeader + widths[i];
    return start + kHeader;
}

// From the form's start (after the begin record), and from the end of the
// text's value.
inline constexpr size_t kBefore[9] = {
    ValueAt(kWidthsBefore, 0, kHeader), ValueAt(kWidthsBefore, 1, kHeader), ValueAt(kWidthsBefore, 2, kHeader),
    ValueAt(kWidthsBefore, 3, kHeader), ValueAt(kWidthsBefore, 4, kHeader), ValueAt(kWidthsBefore, 5, kHeader),
    ValueAt(kWidthsBefore, 6, kHeader), ValueAt(kWidthsBefore, 7, kHeader), ValueAt(kWidthsBefore, 8, kHeader)};
inline constexpr size_t kAfter[6] = {ValueAt(kWidthsAfter, 0, 0), ValueAt(kWidthsAfter, 1, 0),
                                     ValueAt(kWidthsAfter, 2, 0), ValueAt(kWidthsAfter, 3, 0),
                                     ValueAt(kWidthsAfter, 4, 0), ValueAt(kWidthsAfter, 5, 0)};

inline int32_t I32At(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace item_form

class ItemChunkForm {
public:
    // The form at the start of bytes; Bytes() is 0 when it is not in the
    // usual layout (the general reader then decides).
    static ItemChunkForm Find(std::span<const uint8_t> bytes);

    size_t Bytes() const { return bytes_; }

    // The values, each where its record puts it; only for a form Find
    // accepted.
    int32_t Type() const { return Before(0); }
    int32_t Location() const { return Before(1); }
    int32_t Index() const { return Before(2); }
    int32_t WearState() const { return Before(3); }
    int32_t Count() const { return Before(4); }
    int32_t Price() const { return Before(5); }
    int32_t SecondPrice() const { return Before(6); }
    int32_t Card(int slot) const { return item_form::I32At(form_ + item_form::kBefore[7] + 4 * slot); }
    int32_t ItemId() const { return Before(8); }
    std::span<const uint8_t> Text() const { return {text_, textBytes_}; }
    uint8_t Identified() const { return *After(0); }
    uint8_t Damaged() const { return *After(1); }
    int32_t Refine() const { return item_form::I32At(After(2)); }
    uint16_t BindWord() const { return static_cast<uint16_t>(After(3)[0] | After(3)[1] << 8); }
    int32_t ExpireTime() const { return item_form::I32At(After(4)); }
    int32_t LookId() const { return item_form::I32At(After(5)); }

private:
    int32_t Before(int n) const { return item_form::I32At(form_ + item_form::kBefore[n]); }
    const uint8_t* After(int n) const { return text_ + textBytes_ + item_form::kAfter[n]; }

    const uint8_t* form_ = nullptr;
    const uint8_t* text_ = nullptr;
    uint32_t textBytes_ = 0;
    size_t bytes_ = 0;
};

}  // namespace tal
