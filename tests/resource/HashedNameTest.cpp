/*
 * Checks that names are lowered in ASCII only, hashed from 5381 by multiplying by 33, ordered by
 * that hash, and cut to the room in their fixed text buffer.
 */
#include "resource/HashedName.h"

#include <gtest/gtest.h>

namespace {

TEST(HashedName, LowersAsciiAndHashesDjb2) {
    HashedName a("Data\\Sprite\\A.SPR");
    HashedName b("data\\sprite\\a.spr");
    EXPECT_STREQ(a.text, "data\\sprite\\a.spr");
    EXPECT_TRUE(a.Equal(b));
    EXPECT_EQ(HashedName("").hash, 5381u);
    EXPECT_EQ(HashedName("a").hash, 5381u * 33u + 'a');
}

TEST(HashedName, HighBytesCountNegativeAndStayUnlowered) {
    HashedName h(std::string("\xC1", 1));
    EXPECT_EQ(h.hash, 5381u * 33u - 63u);  // 0xC1 as a signed byte is -63
    HashedName k("\xC1" "A");
    EXPECT_STREQ(k.text, "\xC1" "a");
}

TEST(HashedName, OrdersByHashThenText) {
    HashedName a("a"), b("b");
    EXPECT_TRUE(a.Less(b));
    EXPECT_FALSE(b.Less(a));
    EXPECT_TRUE(a.NotEqual(b));
}

TEST(HashedName, LongNamesAreCut) {
    HashedName h;
    // Of 300 bytes 251 are kept and Set returns false to report the cut; exactly 251 still fits.
    EXPECT_FALSE(h.Set(std::string(300, 'x')));
    EXPECT_EQ(std::string(h.text).size(), 251u);
    EXPECT_TRUE(h.Set(std::string(251, 'x')));
}

}  // namespace
