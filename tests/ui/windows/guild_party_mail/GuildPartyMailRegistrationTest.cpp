// Every window id of the guild, party, recruitment and mail families has its
// own class once the families are registered, so none of them opens as a
// placeholder frame.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"

#include <gtest/gtest.h>

namespace {

TEST(GuildPartyMailRegistrationTest, EveryWindowIdHasItsClass) {
    RegisterGuildPartyMailWindows();
    const int ids[] = {59, 60, 61, 62, 63, 64, 65, 66, 68, 75, 76, 212, 213, 214, 215, 34,
                       237, 323, 324, 326, 345, 263, 264, 265};
    for (int id : ids) EXPECT_TRUE(UIWindowMgr::HasWindowClass(id)) << id;
}

}  // namespace
