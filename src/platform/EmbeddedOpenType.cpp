#include "platform/EmbeddedOpenType.h"

// The library's headers carry no C++ linkage of their own.
extern "C" {
#include <libeot/libeot.h>
}

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tal::platform {
namespace {

constexpr size_t kMagicOffset = 34;
// The fixed fields before the first name.
constexpr size_t kFixedHeader = 82;
constexpr uint32_t kFlagCompressed = 0x4;
// A font that unpacks beyond this is refused.
constexpr uint32_t kMaxFontBytes = 64u << 20;

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The library's own call; the unwrapped font's bytes are handed to `take`.
template <typename Take>
bool Unwrap(const uint8_t* data, uint32_t total, Take take) {
    EOTMetadata metadata{};
    uint8_t* out = nullptr;
    unsigned outSize = 0;
    const EOTError result = EOT2ttf_buffer(data, total, &metadata, &out, &outSize);
    const bool ok = (result == EOT_SUCCESS || result >= EOT_WARN) && out && outSize > 0 && outSize <= kMaxFontBytes;
    if (ok) take(out, outSize);
    if (out) EOTfreeBuffer(out);
    EOTfreeMetadata(&metadata);
    return ok;
}

bool WriteToPipe(int fd, const uint8_t* bytes, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// The library's decompression reads outside its buffers on damaged data, so
// compressed fonts are unpacked in a child process: damage ends the child,
// not the client. The child sends the font's length, then its bytes.
bool UnwrapInChild(const uint8_t* data, uint32_t total, std::vector<uint8_t>& font) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const bool sent = Unwrap(data, total, [&](const uint8_t* out, unsigned size) {
            const uint8_t length[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                                       static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
            if (!WriteToPipe(fds[1], length, 4) || !WriteToPipe(fds[1], out, size)) ::_exit(1);
        });
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    std::vector<uint8_t> received;
    uint8_t chunk[65536];
    bool tooLong = false;
    for (;;) {
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (received.size() + static_cast<size_t>(n) > size_t{kMaxFontBytes} + 4) {
            tooLong = true;
            break;
        }
        received.insert(received.end(), chunk, chunk + n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (tooLong || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.size() < 4) return false;
    if (Le32(received.data()) != received.size() - 4) return false;
    font.assign(received.begin() + 4, received.end());
    return true;
}

}  // namespace

bool IsEmbeddedFontWrapper(const uint8_t* data, size_t size) {
    if (!data || size < kFixedHeader) return false;
    if (data[kMagicOffset] != 0x4C || data[kMagicOffset + 1] != 0x50) return false;
    const uint32_t version = Le32(data + 8);
    return version == 0x00010000 || version == 0x00020001 || version == 0x00020002;
}

bool UnwrapEmbeddedFont(const uint8_t* data, size_t size, std::vector<uint8_t>& font) {
    font.clear();
    if (!IsEmbeddedFontWrapper(data, size) || size > UINT_MAX) return false;
    // The header's own sizes must agree with the data before the library
    // walks it: the structure lies within the file, the font data within it.
    const uint32_t total = Le32(data), fontSize = Le32(data + 4);
    if (total < kFixedHeader || total > size || fontSize == 0 || fontSize > total - kFixedHeader) return false;
    if (Le32(data + 12) & kFlagCompressed) return UnwrapInChild(data, total, font);
    return Unwrap(data, total, [&](const uint8_t* out, unsigned outSize) { font.assign(out, out + outSize); });
}

}  // namespace tal::platform
