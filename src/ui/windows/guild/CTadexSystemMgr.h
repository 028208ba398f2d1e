#pragma once
// The mail manager. Least seam: the notice value that status 824 sets; the
// mail boxes come with the mail windows. Main thread only.
#include <cstdint>

class CTadexSystemMgr {
public:
    static CTadexSystemMgr& GetInstance();

    int32_t noticeValue = 0;
};
