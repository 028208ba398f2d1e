/*
 * Checks that ByteReader takes back what ByteWriter wrote, field by field and in the same order,
 * and how it fails. A read that does not fit gives zero, an empty string or null, and the failure
 * sticks: later reads fail too, even if their bytes are there.
 */
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

namespace tal {
namespace {

TEST(ByteReader, ReadsLittleEndianFields) {
    ByteWriter w;
    w.U8(0x12);
    w.U16(0x3456);
    w.U32(0x789ABCDE);
    w.I32(-2);
    w.F32(1.5f);
    w.ZString("hi");
    w.FixedString("abc", 5);
    ByteReader r(w.Bytes().data(), w.Size());
    EXPECT_EQ(r.U8(), 0x12);
    EXPECT_EQ(r.U16(), 0x3456);
    EXPECT_EQ(r.U32(), 0x789ABCDEu);
    EXPECT_EQ(r.I32(), -2);
    EXPECT_EQ(r.F32(), 1.5f);
    EXPECT_EQ(r.ZString(), "hi");
    EXPECT_EQ(r.FixedString(5), "abc");
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReader, ReadingPastTheEndFailsWithoutReading) {
    const uint8_t bytes[3] = {1, 2, 3};
    ByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Position(), 0u);
    EXPECT_EQ(r.U8(), 0);  // stays failed

    ByteReader z(bytes, sizeof bytes);
    EXPECT_EQ(z.ZString(), "");  // no terminator
    EXPECT_FALSE(z.Ok());

    ByteReader t(bytes, sizeof bytes);
    EXPECT_EQ(t.Take(4), nullptr);
    EXPECT_FALSE(t.Ok());
    ByteReader s(bytes, sizeof bytes);
    EXPECT_FALSE(s.Skip(SIZE_MAX));
}

TEST(ByteReader, FitsChecksCountsAgainstWhatIsLeft) {
    const uint8_t bytes[10] = {};
    ByteReader r(bytes, sizeof bytes);
    r.Skip(2);
    // Eight of the ten bytes are left: 2 * 4 = 8 just fits and 3 * 4 = 12 does not.
    EXPECT_TRUE(r.Fits(2, 4));
    EXPECT_FALSE(r.Fits(3, 4));
    EXPECT_FALSE(r.Fits(-1, 1));
    EXPECT_FALSE(r.Fits(INT64_MAX, 2));  // no overflow in the product
    EXPECT_TRUE(r.Fits(0, 0));
    // This takes the last eight bytes, so the next read fails, and after that even a count of 0 is
    // refused.
    r.U64();
    r.U8();  // fails the reader
    EXPECT_FALSE(r.Fits(0, 1));
}

}  // namespace
}  // namespace tal
