// Captcha images: the assembly of announced images from chunks (inflated,
// read as BMP, bounded), the question and preview windows they reach, the
// question's outcome, the registration upload and the report list.
#include "ItemPacketFixture.h"
#include "ShortPacketCheck.h"
#include "foundation/CCaptchaUploadSchedule.h"
#include "actor/CGameActor.h"
#include "foundation/CTimeScheduler.h"
#include "support/FakeScheduleServices.h"
#include "ui/windows/progress_events_options/events/CaptchaImage.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/events/UICaptchaPreviewWnd.h"
#include "ui/windows/progress_events_options/events/UICaptchaRegisterWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroDetectorWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroReporterWnd.h"
#include "world/CWorld.h"
#include "ui/framework/UIModalGate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

using tal::CaptchaImage;
using tal::test::Bytes;
using tal::test::PacketBuilder;
using Key = UICaptchaImageWnd::Key;

// The two keys differ in their last byte alone, so a handler that compared fewer than four bytes
// would mix them up.
constexpr Key kKeyA{'k', 'e', 'y', '1'};
constexpr Key kKeyB{'k', 'e', 'y', '2'};

// An 8 x 8 24-bit BMP, bottom row first; pixel (x, y) from the top is
// blue x * 30, green y * 30, red 200.
Bytes MakeBmp(int side = 8) {
    // BMP rows are padded to a multiple of four bytes. A side of 8 needs none, (24 + 3) & ~3 = 24,
    // while a side of 5 would grow from 15 to 16.
    const uint32_t stride = (static_cast<uint32_t>(side) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(side);
    tal::ByteWriter w;
    w.U16(0x4D42);
    // The pixels start after a 14-byte file header and a 40-byte info header, hence 54. For a side
    // of 8 the file is 54 + 8 * 24 = 246 bytes.
    w.U32(54 + pixelBytes);
    w.U32(0);
    w.U32(54);
    w.U32(40);
    w.I32(side);
    w.I32(side);
    w.U16(1);
    w.U16(24);
    // The last six words of the info header. Only the second, the pixel data size, is set; the
    // zero before it means uncompressed pixels.
    for (int i = 0; i < 6; ++i) w.U32(i == 1 ? pixelBytes : 0);
    // A positive height in the header means the rows are stored upwards, so the loop runs from the
    // last row to the first. Colours wrap at eight bits on larger sides: x = 9 gives 270, stored
    // as 14.
    for (int row = side - 1; row >= 0; --row) {
        for (int x = 0; x < side; ++x) {
            w.U8(static_cast<uint8_t>(x * 30));
            w.U8(static_cast<uint8_t>(row * 30));
            w.U8(200);
        }
        for (uint32_t pad = static_cast<uint32_t>(side) * 3; pad < stride; ++pad) w.U8(0);
    }
    return w.Bytes();
}

Bytes Deflate(const Bytes& raw) {
    // compressBound gives the worst case, which compress needs as the room available; compress
    // then overwrites size with the bytes really used, and the buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    out.resize(size);
    return out;
}

// Builds an announcement without a length word: id, compressed size and key, 8 bytes in all.
// 0x0A6A has a four-byte result ahead of the size, which makes 12. The size field is 16 bits wide,
// so a larger value would be truncated.
Bytes Announce(uint16_t id, int size, const Key& key, uint32_t result = 0) {
    PacketBuilder p(id, false);
    if (id == 0x0A6A) p.w.U32(result);
    p.w.U16(static_cast<uint16_t>(size));
    p.w.Raw(key.data(), key.size());
    return p.Done();
}

// Splits the data into packets that each repeat the key, since a chunk is matched to its
// announcement by key. The last piece may be shorter: 100 bytes in pieces of 40 give 40, 40 and
// 20. Empty data gives no packets, and piece must not be zero or the loop would not advance.
std::vector<Bytes> Chunks(uint16_t id, const Key& key, const Bytes& data, size_t piece = 1024) {
    std::vector<Bytes> packets;
    for (size_t at = 0; at < data.size(); at += piece) {
        PacketBuilder p(id);
        p.w.Raw(key.data(), key.size());
        p.w.Raw(data.data() + at, std::min(piece, data.size() - at));
        packets.push_back(p.Done());
    }
    return packets;
}

TEST(CaptchaImageTest, AssemblesChunksIntoTheImage) {
    const Bytes compressed = Deflate(MakeBmp());
    CaptchaImage image;
    // The announced size is that of the compressed data, not of the picture, and it decides when
    // the image is complete.
    ASSERT_TRUE(image.Begin(static_cast<int>(compressed.size())));
    const int half = static_cast<int>(compressed.size() / 2);
    EXPECT_EQ(image.AddChunk(compressed.data(), half), CaptchaImage::Step::kWaiting);
    EXPECT_FALSE(image.HasImage());
    // The second part is the total minus the first half, so an odd size still adds up to exactly
    // what was announced.
    EXPECT_EQ(image.AddChunk(compressed.data() + half, static_cast<int>(compressed.size()) - half),
              CaptchaImage::Step::kShown);
    ASSERT_TRUE(image.HasImage());
    EXPECT_EQ(image.Image().width, 8);
    EXPECT_EQ(image.Image().height, 8);
    EXPECT_EQ(image.Image().GetPixel(3, 2), 0xFFC83C5Au);  // red 200, green 60, blue 90
    // The bytes as sent stay available next to the decoded picture.
    EXPECT_EQ(image.Compressed(), compressed);
    // Nothing more is taken until the next announcement.
    EXPECT_EQ(image.AddChunk(compressed.data(), 4), CaptchaImage::Step::kWaiting);
    EXPECT_EQ(image.Received(), 0);
}

TEST(CaptchaImageTest, RefusesWhatCannotBeACaptcha) {
    const Bytes bmp = MakeBmp();
    Bytes badMagic = bmp;
    // Damage done to the BMP before compression leaves a valid zlib stream, so these cases get
    // through inflating and must be caught by the BMP checks. The last two cases fail in the
    // stream itself.
    badMagic[0] = 'X';
    Bytes shortPixels = bmp;  // the header promises more rows than follow
    // Leaves 246 - 30 = 216 bytes, of which 162 are pixels where the header calls for 192.
    shortPixels.resize(bmp.size() - 30);
    Bytes tallHeader = bmp;   // height 9 over eight rows
    // Byte 22 is the low byte of the height: 14 bytes of file header, then the info header's size
    // and width at four bytes each. Nine rows would need 216 pixel bytes and 192 are there.
    tallHeader[22] = 9;
    // Comes to 54 + 120 * 360 = 43,254 bytes, yet its compressed form is small enough for Begin to
    // accept, so the limit has to be applied while inflating or after it.
    const Bytes oversized = MakeBmp(120);  // inflates past 39,600 bytes
    ASSERT_GT(oversized.size(), static_cast<size_t>(CaptchaImage::kMaxImageBytes));
    Bytes truncatedStream = Deflate(bmp);
    // A zlib stream ends in a four-byte checksum, so six bytes take that and a little of the
    // compressed data. The shortened size is what gets announced, so the image counts as complete
    // although its stream is not.
    truncatedStream.resize(truncatedStream.size() - 6);
    Bytes garbage(300);
    // A fixed pattern, the same on each run. Its first byte is 13, whose low four bits do not name
    // the deflate method, 8, that a zlib header must carry.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 71 + 13);

    struct Case {
        const char* name;
        Bytes sent;
    };
    const Case cases[] = {
        {"bad magic", Deflate(badMagic)},
        {"pixels cut short", Deflate(shortPixels)},
        {"header taller than the pixels", Deflate(tallHeader)},
        {"oversized image", Deflate(oversized)},
        {"truncated zlib stream", truncatedStream},
        {"not zlib", garbage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptchaImage image;
        ASSERT_TRUE(image.Begin(static_cast<int>(c.sent.size())));
        // The whole image goes in as one chunk, so the refusal comes from this very call and not
        // from a later one.
        EXPECT_EQ(image.AddChunk(c.sent.data(), static_cast<int>(c.sent.size())), CaptchaImage::Step::kRefused);
        EXPECT_FALSE(image.HasImage());
    }
    // A refused image also takes down the one shown before.
    CaptchaImage image;
    const Bytes good = Deflate(bmp);
    ASSERT_TRUE(image.Begin(static_cast<int>(good.size())));
    ASSERT_EQ(image.AddChunk(good.data(), static_cast<int>(good.size())), CaptchaImage::Step::kShown);
    // Uses the same object again, with the good picture still in it from the step before.
    ASSERT_TRUE(image.Begin(static_cast<int>(garbage.size())));
    EXPECT_EQ(image.AddChunk(garbage.data(), static_cast<int>(garbage.size())), CaptchaImage::Step::kRefused);
    EXPECT_FALSE(image.HasImage());
}

TEST(CaptchaImageTest, BoundsTheAnnouncementAndTheChunks) {
    CaptchaImage image;
    // The last value is the largest a 16-bit size field can announce; the one before it is the
    // first past the limit. The limit itself is accepted on the next line.
    for (int size : {0, -1, CaptchaImage::kMaxAnnouncedBytes + 1, 65535}) EXPECT_FALSE(image.Begin(size)) << size;
    EXPECT_TRUE(image.Begin(CaptchaImage::kMaxAnnouncedBytes));

    // A chunk past the announced size is cut to the room left.
    const Bytes compressed = Deflate(MakeBmp());
    Bytes longer = compressed;
    // The 500 surplus bytes must neither spoil the stream nor stay in the stored copy, which is
    // compared with the original in full.
    longer.insert(longer.end(), 500, 0xAB);
    ASSERT_TRUE(image.Begin(static_cast<int>(compressed.size())));
    EXPECT_EQ(image.AddChunk(longer.data(), static_cast<int>(longer.size())), CaptchaImage::Step::kShown);
    EXPECT_EQ(image.Compressed(), compressed);
}

class CaptchaPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        RegisterProgressWindows();
        // An existing scheduler is used as it is. The flag records whether this fixture made one,
        // so that TearDown destroys no scheduler it did not create.
        if (!CTimeScheduler::GetInstance()) ownScheduler_ = CTimeScheduler::CreateInstance();
    }
    void TearDown() override {
        // Window classes are registered statically and would outlast the test, so the five ids are
        // cleared before the base fixture is taken down.
        for (int id : {284, 285, 286, 287, 288}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        if (ownScheduler_) CTimeScheduler::DestroyInstance();
        ItemPacketTest::TearDown();
    }
    UIWindowMgr& Windows() { return UIWindowMgr::GetInstance(); }
    template <class Wnd>
    Wnd* Window() {
        // Gives null both when no window with that id is open and when the one that is has another
        // type.
        return dynamic_cast<Wnd*>(Windows().GetWindow(Wnd::kWindowId));
    }
    void SendAll(const std::vector<Bytes>& packets) {
        // A failed ASSERT leaves this helper only; the calling test goes on and fails at its own
        // later checks.
        for (const Bytes& p : packets) ASSERT_TRUE(Handle(p));
    }

    // Collects what the upload schedule sends. Those packets are read from services.sent, while
    // the handlers' direct replies are read from queued.Sent().
    tal::test::FakeScheduleServices services;

private:
    bool ownScheduler_ = false;
};

TEST_F(CaptchaPacketsTest, TheQuestionImageArrivesInChunksAndIsShownWithItsValues) {
    const Bytes compressed = Deflate(MakeBmp());
    // The announcement alone creates the question window, which stays hidden while the picture is
    // being collected.
    ASSERT_TRUE(Handle(Announce(0x0A58, static_cast<int>(compressed.size()), kKeyA)));
    auto* question = Window<UIMacroDetectorWnd>();
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->shown);
    // A chunk of another key is dropped.
    SendAll(Chunks(0x0A59, kKeyB, compressed));
    EXPECT_EQ(question->image.Received(), 0);
    // Small pieces spread the image over several packets, so the window has to keep its progress
    // from one to the next.
    SendAll(Chunks(0x0A59, kKeyA, compressed, 40));
    ASSERT_TRUE(question->image.HasImage());
    EXPECT_EQ(question->image.Image().width, 8);
    EXPECT_FALSE(question->shown);  // until the question is put
    // The server hears once that the picture is in.
    EXPECT_EQ(queued.Sent(), (Bytes{0x5A, 0x0A}));

    // A second announcement while the question is open changes nothing.
    ASSERT_TRUE(Handle(Announce(0x0A58, 100, kKeyB)));
    EXPECT_EQ(question->key, kKeyA);
    EXPECT_TRUE(question->image.HasImage());

    PacketBuilder shown(0x0A5B, false);
    // Tries left as one byte, then the time as four. The single time value sets both the current
    // limit and the total, so the countdown starts full.
    shown.w.U8(3);
    shown.w.I32(45);
    ASSERT_TRUE(Handle(shown.Done()));
    EXPECT_TRUE(question->shown);
    EXPECT_EQ(question->triesLeft, 3);
    EXPECT_EQ(question->currentLimit, 45);
    EXPECT_EQ(question->totalTime, 45);
}

TEST_F(CaptchaPacketsTest, APreviewKeepsItsImageForTheSameKeyOnly) {
    const Bytes compressed = Deflate(MakeBmp());
    const int size = static_cast<int>(compressed.size());
    ASSERT_TRUE(Handle(Announce(0x0A6A, size, kKeyA)));
    SendAll(Chunks(0x0A6B, kKeyA, compressed));
    auto* preview = Window<UICaptchaPreviewWnd>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->image.HasImage());
    // Unlike the question, a preview needs no further packet: it is visible as soon as its picture
    // is complete.
    EXPECT_TRUE(preview->shown);

    // The same key with a new size restarts the count but leaves the old picture up until
    // something replaces it. With another key, below, the old picture goes at once.
    ASSERT_TRUE(Handle(Announce(0x0A6A, 10, kKeyA)));
    EXPECT_TRUE(preview->image.HasImage());
    EXPECT_EQ(preview->image.Announced(), 10);
    ASSERT_TRUE(Handle(Announce(0x0A6A, size, kKeyB)));
    EXPECT_FALSE(preview->image.HasImage());
    EXPECT_EQ(preview->key, kKeyB);

    // A nonzero result is reported in the chat and otherwise ignored: the window keeps kKeyB
    // although this packet names kKeyA.
    ASSERT_TRUE(Handle(Announce(0x0A6A, size, kKeyA, 1)));
    EXPECT_EQ(LastChat(), "wrong captcha ID.");
    EXPECT_EQ(preview->key, kKeyB);
}

TEST_F(CaptchaPacketsTest, ABadImageShowsNothing) {
    // Announced at its full 200 bytes, so the image is received completely and only then fails to
    // inflate. The acknowledgement below therefore stands for bytes received, not for a picture
    // that can be shown.
    Bytes garbage(200, 0x5A);
    ASSERT_TRUE(Handle(Announce(0x0A58, static_cast<int>(garbage.size()), kKeyA)));
    SendAll(Chunks(0x0A59, kKeyA, garbage));
    auto* question = Window<UIMacroDetectorWnd>();
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->image.HasImage());
    EXPECT_FALSE(question->shown);
    // Acknowledged all the same: the server decides what follows.
    EXPECT_EQ(queued.Sent(), (Bytes{0x5A, 0x0A}));
}

TEST_F(CaptchaPacketsTest, OutcomesCloseTheQuestionOrTheConnection) {
    Windows().MakeWindow(285);
    PacketBuilder passed(0x0A5D, false);
    // Result 2 closes the question and keeps the connection, 3 keeps the connection as well, and 1
    // ends the session, though not at once.
    passed.w.U32(2);
    ASSERT_TRUE(Handle(passed.Done()));
    EXPECT_EQ(Windows().GetWindow(285), nullptr);
    EXPECT_NE(queued.connection.GetSocket(), tal::platform::kNoSocket);

    PacketBuilder other(0x0A5D, false);
    other.w.U32(3);
    ASSERT_TRUE(Handle(other.Done()));
    EXPECT_NE(queued.connection.GetSocket(), tal::platform::kNoSocket);

    PacketBuilder failed(0x0A5D, false);
    failed.w.U32(1);
    ASSERT_TRUE(Handle(failed.Done()));
    // The session ends once the box telling why has been seen; it opens
    // after the packet, not inside it.
    EXPECT_NE(queued.connection.GetSocket(), tal::platform::kNoSocket);
    // Asserted before the queued box is read, because its arguments are reached through a pointer.
    ASSERT_EQ(UIModalGate::Get().QueuedCount(), 1u);
    EXPECT_EQ(UIModalGate::Get().QueuedArgs(0)->text, MsgStr(2870));
    // The disconnect takes place within this call, so the socket can be checked straight after it.
    UIModalGate::Get().OpenQueued(Windows());
    EXPECT_EQ(queued.connection.GetSocket(), tal::platform::kNoSocket);
}

TEST_F(CaptchaPacketsTest, AnAcceptedRegistrationUploadsTheImageInPieces) {
    PacketBuilder accepted(0x0A53, false);
    accepted.w.Raw(kKeyB.data(), kKeyB.size());
    // Result 0 accepts the image. The same packet is handled twice, first without the register
    // window and then with it.
    accepted.w.U32(0);
    const Bytes packet = accepted.Done();

    // Without the register window nothing is uploaded.
    const size_t before = CTimeScheduler::GetInstance()->GetScheduleCount();
    ASSERT_TRUE(Handle(packet));
    EXPECT_EQ(LastChat(), "M2881");
    EXPECT_EQ(CTimeScheduler::GetInstance()->GetScheduleCount(), before);

    auto* registering = dynamic_cast<UICaptchaRegisterWnd*>(Windows().MakeWindow(284));
    ASSERT_NE(registering, nullptr);
    Bytes image(2500);
    // The pattern repeats after 251 bytes, which does not divide 1024, so the pieces start on
    // different values (0, 20 and 40) and one sent from the wrong offset would not match.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i % 251);
    registering->imageData = image;
    ASSERT_TRUE(Handle(packet));
    // Finds the upload through the last id handed out, so nothing else may be scheduled between
    // the packet and this lookup.
    auto* upload = dynamic_cast<CCaptchaUploadSchedule*>(
        CTimeScheduler::GetInstance()->FindSchedule(CSchedulerIDAlocator::GetInstance().lastId));
    ASSERT_NE(upload, nullptr);
    // 2500 bytes make three pieces of 1024, 1024 and 452. The fourth pass must send nothing more,
    // and the schedule has to be inactive by the end.
    for (int pass = 0; pass < 4; ++pass) upload->Execute(0);
    ASSERT_EQ(services.sent.size(), 3u);
    size_t at = 0;
    for (const auto& sent : services.sent) {
        const size_t n = std::min<size_t>(1024, image.size() - at);
        // The length counts the eight bytes of id, length and key as well. A full piece gives
        // 1032, written 08 04, and the last gives 460, written CC 01.
        Bytes expected = {0x54, 0x0A, static_cast<uint8_t>((n + 8) & 0xFF), static_cast<uint8_t>((n + 8) >> 8),
                          'k',  'e',  'y',  '2'};
        expected.insert(expected.end(), image.begin() + static_cast<long>(at), image.begin() + static_cast<long>(at + n));
        EXPECT_EQ(Bytes(sent.begin(), sent.end()), expected);
        at += n;
    }
    EXPECT_FALSE(upload->active);

    PacketBuilder refused(0x0A53, false);
    refused.w.Raw(kKeyB.data(), kKeyB.size());
    refused.w.U32(1);
    ASSERT_TRUE(Handle(refused.Done()));
    EXPECT_EQ(LastChat(), "M2882");

    // Busy is set by hand, standing for an upload in progress. The packet that clears it is
    // nothing but its id.
    registering->SetBusy(1);
    ASSERT_TRUE(Handle(PacketBuilder(0x0A55, false).Done()));
    EXPECT_EQ(registering->busy, 0);
}

TEST_F(CaptchaPacketsTest, TheReportListFillsAnOpenReporter) {
    // Two ids of four bytes and one stray byte after the four-byte header make 13 bytes, so the
    // handler has to round down to whole records.
    PacketBuilder list(0x0A6D);
    for (uint32_t id : {2200201u, 2200202u}) list.w.U32(id);
    list.w.U8(9);  // a cut record is not one
    const Bytes packet = list.Done();
    // No reporter window is open yet: the list still counts as handled, and it is sent again once
    // there is one.
    ASSERT_TRUE(Handle(packet));
    auto* reporter = dynamic_cast<UIMacroReporterWnd*>(Windows().MakeWindow(286));
    ASSERT_NE(reporter, nullptr);
    // Only player characters standing in the world are listed.
    CWorld world;
    // Both ids of the packet stand in the world, but the second has job 1002, which is not a
    // player's, so one entry is expected.
    for (auto [gid, job] : {std::pair{2200201u, 4}, std::pair{2200202u, 1002}}) {
        auto* actor = new CGameActor;
        actor->job = job;
        world.AddObject(actor);
        world.AddActor(actor);
        actor->SetGid(gid);
    }
    mode.world = &world;
    ASSERT_TRUE(Handle(packet));
    // The same list a second time must not add the account again.
    ASSERT_TRUE(Handle(packet));
    // The mode outlives the local world, so the pointer is cleared before the world goes out of
    // scope.
    mode.world = nullptr;
    ASSERT_EQ(reporter->entries.size(), 1u);
    EXPECT_EQ(reporter->entries[0].accountId, 2200201u);
    EXPECT_EQ(reporter->entries[0].job, 4);
    EXPECT_EQ(reporter->rows.size(), 1u);
}

TEST_F(CaptchaPacketsTest, ShortPacketsAreDroppedAndLongOnesReadInside) {
    Windows().MakeWindow(285);
    Windows().MakeWindow(288);
    // The minimum is the packet's fixed part. 0x0A55 is just its id, while 0x0A6D needs id and
    // length and may list nobody.
    const std::pair<uint16_t, int> cases[] = {{0x0A6A, 12}, {0x0A6B, 8}, {0x0A58, 8}, {0x0A59, 8}, {0x0A5B, 7},
                                              {0x0A5D, 6},  {0x0A53, 10}, {0x0A55, 2}, {0x0A6D, 4}};
    for (const auto& [id, minimum] : cases) tal::test::ExpectShortPacketsDropped(mode, id, minimum, 7);
}

}  // namespace
