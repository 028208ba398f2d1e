// The stream buffer under the device's context, in both of its ways: one
// lasting mapping written as a ring, and a range mapped per append.
#include "platform/GlStreamBuffer.h"
#include "support/GlTestDevice.h"

#include <cstring>
#include <numeric>
#include <vector>

namespace tal::test {
namespace {

using platform::gpu::GlStreamBuffer;

std::vector<uint8_t> Bytes(size_t size, uint8_t first) {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

std::vector<uint8_t> ReadBack(const GlStreamBuffer& stream, size_t offset, size_t size) {
    std::vector<uint8_t> bytes(size);
    glBindBuffer(GL_ARRAY_BUFFER, stream.Id());
    glGetBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), bytes.data());
    return bytes;
}

TEST_F(GlDeviceTest, StreamBufferKeepsEveryAppendAcrossLapsAndGrowth) {
    for (bool lasting : {false, true}) {
        SCOPED_TRACE(lasting ? "lasting mapping" : "mapped per append");
        GlStreamBuffer stream;
        stream.Init(GL_ARRAY_BUFFER, 1024, lasting);
        EXPECT_EQ(stream.Persistent(), lasting);  // Mesa offers buffer storage
        // Three laps of a 1 KB ring in appends that cross its segments, with
        // a GPU command between them for the fences to follow.
        size_t last = 0;
        for (int i = 0; i < 30; ++i) {
            const std::vector<uint8_t> data = Bytes(100 + static_cast<size_t>(i) % 3 * 20, static_cast<uint8_t>(i));
            const size_t offset = stream.Append(data.data(), data.size(), 12);
            EXPECT_EQ(offset % 12, 0u);
            EXPECT_LE(offset + data.size(), 1024u);
            if (i > 0 && offset < last) {
                EXPECT_EQ(offset, 0u) << "a lap begins at the start";
            }
            EXPECT_EQ(ReadBack(stream, offset, data.size()), data) << "append " << i;
            last = offset;
            glFlush();
        }
        // More than the whole ring: the buffer grows and keeps it whole.
        const GLuint before = stream.Id();
        const std::vector<uint8_t> large = Bytes(3000, 7);
        const size_t offset = stream.Append(large.data(), large.size(), 4);
        EXPECT_EQ(ReadBack(stream, offset, large.size()), large);
        if (lasting) {
            EXPECT_NE(stream.Id(), before) << "a lasting mapping grows into a new buffer";
        }
        const std::vector<uint8_t> after = Bytes(64, 3);
        const size_t next = stream.Append(after.data(), after.size(), 4);
        EXPECT_EQ(ReadBack(stream, next, after.size()), after);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

}  // namespace
}  // namespace tal::test
