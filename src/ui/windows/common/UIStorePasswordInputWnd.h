#pragma once
// The base of the second-password keypads: the three typed rows, the step
// that says which row takes the digits and the rows' places. No window of
// this class alone is made.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>

class UIStorePasswordInputWnd : public UIFrameWnd {
public:
    static constexpr int kEntryBytes = 9;  // at most 8 characters and the end
    using Entry = std::array<char, kEntryBytes>;

    ~UIStorePasswordInputWnd() override;

    // Empties the three rows; their bytes are wiped, not just cut.
    void ClearAll();
    void ClearEntry(Entry& entry);
    static int EntryLength(const Entry& entry);

    Entry firstEntry{};
    Entry secondEntry{};
    Entry thirdEntry{};
    int typedCount = 0;
    int maskOffset = 0;
    int step = 0;  // 0..3
    int currentRowY = 0;
    int rowY[3] = {40, 80, 119};
    bool changeFlag = false;
};
