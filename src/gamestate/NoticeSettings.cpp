/*
 * Hands out the one shared settings record, made on first use.
 */
#include "gamestate/NoticeSettings.h"

NoticeSettings& GetNoticeSettings() {
    static NoticeSettings settings;
    return settings;
}
