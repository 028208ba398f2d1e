/*
 * Checks the per-thread text buffers through the formatting functions that write into them and
 * through the buffer class itself. A returned pointer stays the same for a thread, so a later call
 * overwrites the earlier text. The tests compare addresses as well as contents to show which
 * callers share a buffer and which do not.
 */
#include "foundation/ThreadSafeBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <latch>
#include <string>
#include <thread>

namespace {

TEST(FormatThreadSafe, OneThreadGetsItsOneBufferOverwritten) {
    const char* first = FormatThreadSafe("%s-%d", "hero", 7);
    EXPECT_STREQ(first, "hero-7");
    const char* second = FormatThreadSafe("%05d", 42);
    // On plain pointers EXPECT_EQ compares addresses, so this asks for the same buffer and not for
    // equal text.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "00042");
}

TEST(FormatThreadSafe, ThreadsRunningTogetherGetTheirOwnBuffers) {
    // Both threads stay alive until both have formatted, so neither can hand
    // its system thread id on to the other.
    std::latch formatted(2);
    const char* pointers[2] = {};
    std::string texts[2];
    auto work = [&](int n) {
        pointers[n] = FormatThreadSafe("thread %d", n);
        formatted.arrive_and_wait();
        // The text is copied only after both threads have formatted; with a shared buffer one of
        // the two would now read the other's text.
        texts[n] = pointers[n];
    };
    std::thread a(work, 0);
    std::thread b(work, 1);
    a.join();
    b.join();
    EXPECT_NE(pointers[0], pointers[1]);
    EXPECT_EQ(texts[0], "thread 0");
    EXPECT_EQ(texts[1], "thread 1");
}

TEST(FormatThreadSafe, LongResultsAreCutAndTerminated) {
    const struct {
        size_t length;
        size_t kept;
    } cases[] = {{0, 0}, {2047, 2047}, {2048, 2047}, {2049, 2047}, {100000, 2047}};
    for (const auto& c : cases) {
        std::string text(c.length, 'x');
        // The differing last character shows whether the end was kept: at length 2047 the y
        // survives, at 2048 it is the byte given up for the terminator.
        if (!text.empty()) text.back() = 'y';
        const char* result = FormatThreadSafe("%s", text.c_str());
        ASSERT_EQ(std::strlen(result), c.kept) << c.length;
        EXPECT_EQ(std::string(result), text.substr(0, c.kept)) << c.length;
    }
}

TEST(FormatThreadSafe, NullFormatGivesAnEmptyText) {
    // Leaves text in the buffer, so that the empty result below cannot simply be an untouched
    // buffer.
    FormatThreadSafe("before");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
    EXPECT_STREQ(FormatThreadSafe(nullptr), "");
#pragma GCC diagnostic pop
}

TEST(FormatLocationText, PutsTheMessageAboveTheSourceAndIsCutToFit) {
    EXPECT_STREQ(FormatLocationText({12, "Hero.cpp", "hp below zero"}), "hp below zero\nHero.cpp(12)");
    EXPECT_STREQ(FormatLocationText({-1, "", ""}), "\n(-1)");

    const std::string longMessage(3000, 'm');
    const char* cut = FormatLocationText({1, "a.cpp", longMessage});
    // The message alone fills the 2047 characters, so the line with the source drops off
    // completely.
    EXPECT_EQ(std::string(cut), longMessage.substr(0, 2047));
}

TEST(ThreadSafeBuffer, FormattingUsesOtherBuffersThanTheAddressTexts) {
    const char* formatted = FormatThreadSafe("kept");
    char* address = AddressTextBuffers().Get();
    EXPECT_NE(formatted, address);
    std::strcpy(address, "10.0.0.1");
    EXPECT_STREQ(formatted, "kept");
}

TEST(ThreadSafeBuffer, FirstRequestIsZeroFilled) {
    ThreadSafeBuffer buffers;
    char* buffer = buffers.Get();
    EXPECT_EQ(std::string(buffer, ThreadSafeBuffer::kSize), std::string(ThreadSafeBuffer::kSize, '\0'));
    // The zero fill belongs to the first request only; later ones must return the same buffer with
    // its contents kept.
    buffer[0] = 'z';
    EXPECT_EQ(buffers.Get(), buffer);
    EXPECT_EQ(buffers.Get()[0], 'z');
}

}  // namespace
