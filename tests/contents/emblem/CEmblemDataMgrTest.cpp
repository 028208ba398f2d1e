// The emblem web service: requests as the service receives them, downloads
// turned into 0x0B36 packets in the connection, upload replies.
#include "contents/emblem/CEmblemDataMgr.h"

#include "PracticeWeb.h"
#include "contents/emblem/CEmblemDataDownloadAsyncWork.h"
#include "contents/emblem/CEmblemDataUploadAsyncWork.h"
#include "contents/emblem/CGuildMgr.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/http/CCURLMgr.h"
#include "foundation/ByteReader.h"
#include "network/ConnectionTestSupport.h"
#include "resource/CEmblemRes.h"
#include "resource/CResMgr.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using tal::practiceweb::PracticeWeb;

// Also names the token file and the facts file the fixture writes, so a request is accepted only
// when its account number and token match what is on disk.
constexpr uint32_t kAccount = 2000001;
// A zero byte inside: the token goes whole, never cut as a text.
const std::string kToken("tok\0en-0123456789", 16);

// One 0x0B36 packet taken apart. Kind 0 opens a transfer, 1 carries image bytes and 2 closes it;
// data holds whatever follows the fixed header.
struct Piece {
    int kind;
    int32_t guild, version;
    std::string data;
};

// Checks the opcode and that the length field counts the whole packet, header included, then reads
// the rest in wire order. The reads must stay in this order, since each one moves the reader
// forward.
Piece Read(const Bytes& packet) {
    tal::ByteReader r(packet.data(), packet.size());
    Piece p;
    EXPECT_EQ(r.U16(), 0x0B36);
    EXPECT_EQ(r.U16(), packet.size());
    p.kind = r.U16();
    p.guild = r.I32();
    p.version = r.I32();
    EXPECT_TRUE(r.Ok());
    // The header is 14 bytes: opcode 2, length 2, kind 2, guild 4, version 4.
    p.data.assign(packet.begin() + 14, packet.end());
    return p;
}

std::string Body(size_t size) {
    std::string body(size, '\0');
    // The i / 251 term shifts the pattern as it goes. With i * 7 alone the bytes would repeat
    // every 256, and pieces joined in the wrong place could go unnoticed.
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 7 + i / 251);
    return body;
}

// Read order: start, the body from its front in pieces of at most 1,010
// bytes (the first carrying the remainder), end.
TEST(CEmblemDataMgr, ADownloadIsCutIntoTransferPacketsReadFrontFirst) {
    struct Case {
        size_t size;
        // Expected data sizes in reading order. For 2525 bytes, two full pieces take 2020 and the
        // remaining 505 travel first; an empty body has no data piece at all.
        std::vector<size_t> pieces;
    } cases[] = {{0, {}}, {1, {1}}, {1010, {1010}}, {1011, {1, 1010}}, {2525, {505, 1010, 1010}}};
    for (const Case& c : cases) {
        const std::string body = Body(c.size);
        auto packets = CEmblemDataMgr::BuildTransferPackets(body, 77, 1000000001);
        std::reverse(packets.begin(), packets.end());  // each injection goes in front of the last
        // The two extra packets are the start and the end, which are built even for an empty body.
        // This has to stop the test on failure, because the loop below indexes by the expected
        // count.
        ASSERT_EQ(packets.size(), c.pieces.size() + 2) << c.size;
        EXPECT_EQ(Read(packets.front()).kind, 0);
        EXPECT_EQ(Read(packets.back()).kind, 2);
        std::string joined;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const Piece p = Read(packets[i + 1]);
            EXPECT_EQ(p.kind, 1);
            EXPECT_EQ(p.guild, 77);
            EXPECT_EQ(p.version, 1000000001);
            EXPECT_EQ(p.data.size(), c.pieces[i]) << c.size;
            // A full piece is 14 header bytes plus 1010 data bytes, exactly 1024.
            EXPECT_LE(packets[i + 1].size(), 1024u);
            joined += p.data;
        }
        EXPECT_EQ(joined, body) << c.size;
    }
}

// Runs the emblem service against a local practice server and a fake connection. Nothing runs in
// the background for the client: each test performs a work's Run and Complete itself, so the order
// of events is fixed.
class EmblemServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() + "/tokens");
        // Binary mode keeps the token's bytes unchanged. The temporary stream closes at the end of
        // the statement, so the file is complete before the server starts.
        std::ofstream(dir.Path() + "/tokens/" + std::to_string(kAccount), std::ios::binary) << kToken;
        // The practice server's word that the account's character masters guild 4100.
        std::ofstream(dir.Path() + "/tokens/" + std::to_string(kAccount) + ".facts")
            << "name Mirelda\nguild 4100 1\nparty " << kAccount << "\n";
        web = std::make_unique<PracticeWeb>(tal::practiceweb::Options{dir.Path() + "/web", dir.Path() + "/tokens", {}, 0});
        tal::practiceweb::AddEmblemRoutes(*web);
        ASSERT_NE(web->Start(), 0);

        // The result is kept so that TearDown destroys the curl manager only if it was really
        // created.
        curl = CCURLMgr::CreateInstance();
        // Posted works wait unrun: the tests run each work's steps themselves.
        ASSERT_TRUE(tal::ClientAsyncWorkMgr::CreateInstance(2));
        // Instances left over from earlier tests are dropped first, so guild versions, queued
        // requests and a pending upload cannot leak into this one.
        CGuildMgr::DestroyInstance();
        CEmblemDataMgr::DestroyInstance();
        ASSERT_TRUE(CGuildMgr::CreateInstance());
        ASSERT_TRUE(CEmblemDataMgr::CreateInstance());
        // The manager is given the address, not a copy, so TearDown has to take it back before the
        // fixture's string is gone.
        CGuildMgr::SetWorldNameOverride(&world);
        service().SetUrls(web->BaseUrl() + "/emblem/upload", web->BaseUrl() + "/emblem/download");
        // This callback and the next capture the fixture; destroying the manager in TearDown ends
        // their use before the members they reach are destroyed.
        service().SetConnectionSource([this] { return &fake.connection; });
        service().SetRefusalBox([this](const std::string& text) { boxes.push_back(text); });
        RegisterResourceTypes(CResMgr::GetInstance());
        dir.Write("data/.keep", "");
    }
    void TearDown() override {
        web->Stop();
        CGuildMgr::SetWorldNameOverride(nullptr);
        CResMgr::GetInstance().UnloadAll();
        CEmblemDataMgr::DestroyInstance();
        CGuildMgr::DestroyInstance();
        tal::ClientAsyncWorkMgr::DestroyInstance();
        if (curl) CCURLMgr::DestroyInstance();
    }
    static CEmblemDataMgr& service() { return *CEmblemDataMgr::GetInstancePtr(); }

    // The work's request and completion, as the worker and the poll run them.
    void Download(int32_t guild, int32_t version, uint32_t account = kAccount) {
        CEmblemDataDownloadAsyncWork work;
        work.Init(service().GetDownloadUrl(), static_cast<int32_t>(account), kToken, world, guild, version);
        // False is expected from every run, even a successful one, so it says nothing about how
        // the request went.
        EXPECT_FALSE(work.Run());
        work.Complete();
    }
    // Hands the work back after its request but before Complete, so a test can look at the result
    // and decide when the reply takes effect.
    CEmblemDataUploadAsyncWork Upload(int32_t guild, const std::string& path) {
        CEmblemDataUploadAsyncWork work;
        work.Init(service().GetUploadUrl(), static_cast<int32_t>(kAccount), kToken, world, guild, path);
        EXPECT_FALSE(work.Run());
        return work;
    }
    // What reached the socket and what still waits to.
    Bytes Sent() const {
        // Written bytes come first because they left the queue earlier; together they give the
        // packets in sending order, however far the sending got.
        Bytes sent(fake.sockets.written.begin(), fake.sockets.written.end());
        const CByteBuffer& queue = fake.connection.GetSendQueue();
        sent.insert(sent.end(), queue.GetData(), queue.GetData() + queue.Size());
        return sent;
    }

    // Declared first and therefore destroyed last, as the practice server's folders lie inside it.
    tal::test::TempDir dir{true};
    std::string world = "Kestrel";
    std::unique_ptr<PracticeWeb> web;
    tal::test::FakeConnected fake;
    std::vector<std::string> boxes;
    bool curl = false;
};

// The raw form as it travels: names in order, each value's exact bytes.
TEST_F(EmblemServiceTest, RequestsCarryTheirFieldsInOrder) {
    // A service without paths: each request is recorded, then refused.
    PracticeWeb raw(tal::practiceweb::Options{dir.Path() + "/raw-data", dir.Path() + "/raw-tokens", {}, 0});
    ASSERT_NE(raw.Start(), 0);
    const std::string url = raw.BaseUrl() + "/raw";

    dir.Write("emblem/crest.Gif", "GIF89a-bytes");
    world = "Kestrel \xB0\xA1";  // a double-byte name in the service's code page
    service().SetUrls(url, url);
    // The upload goes first, so it is the first recorded form. The mixed-case extension must
    // arrive as GIF.
    Upload(4100, "emblem\\crest.Gif");
    Download(4100, 1000000001);
    raw.Stop();

    using Parts = std::vector<std::pair<std::string, std::string>>;
    std::vector<Parts> forms;
    for (const tal::practiceweb::RecordedRequest& request : raw.Requests()) {
        Parts& parts = forms.emplace_back();
        for (const tal::practiceweb::FormPart& part : request.parts) parts.emplace_back(part.name, part.value);
    }
    ASSERT_EQ(forms.size(), 2u);
    // The world name is set in the code page but must travel as UTF-8, so the expected value is
    // converted the same way.
    const std::string utf8World = CCURLMgr::AnsiToUtf8(world);
    EXPECT_EQ(forms[0], (Parts{{"AID", "2000001"}, {"AuthToken", kToken}, {"WorldName", utf8World},
                                       {"GDID", "4100"}, {"ImgType", "GIF"}, {"Img", "GIF89a-bytes"}}));
    EXPECT_EQ(forms[1], (Parts{{"AID", "2000001"}, {"AuthToken", kToken}, {"WorldName", utf8World},
                                       {"GDID", "4100"}, {"Version", "1000000001"}}));
}

TEST(CEmblemDataUploadAsyncWork, TheImageTypeIsThePathsLastThreeLettersUpperCased) {
    EXPECT_EQ(CEmblemDataUploadAsyncWork::ImageType("emblem\\a.bmp"), "BMP");
    EXPECT_EQ(CEmblemDataUploadAsyncWork::ImageType("emblem\\a.Bmp"), "BMP");
    EXPECT_EQ(CEmblemDataUploadAsyncWork::ImageType("emblem\\a.gif"), "GIF");
    // A path shorter than three letters is used whole.
    EXPECT_EQ(CEmblemDataUploadAsyncWork::ImageType("ab"), "AB");
}

// Upload, then a second player's download: the image reaches the cache
// through 0x0B36 packets read before a packet that was half received.
TEST_F(EmblemServiceTest, AnUploadedEmblemIsDownloadedIntoTheCache) {
    std::vector<uint32_t> pattern;
    // The product wraps at 32 bits and the shift leaves 24, so the alpha byte stays 0xFF. For i =
    // 1 this gives 0xFF9E3779. A 24-bit bitmap stores no alpha, so only opaque pixels can compare
    // equal after the round trip.
    for (uint32_t i = 0; i < 576; ++i) pattern.push_back(0xFF000000u | (i * 2654435761u >> 8));
    const Bytes image = tal::test::WriteBmp24(24, 24, pattern);
    dir.Write("emblem/crest.bmp", image);

    CEmblemDataUploadAsyncWork upload = Upload(4100, "emblem\\crest.bmp");
    ASSERT_TRUE(upload.result.ok);
    // Marks an upload as pending; the work it posts stays unrun, and the one run above is
    // completed in its place.
    ASSERT_TRUE(service().RequestUpload(4100, "emblem\\crest.bmp"));
    upload.Complete();
    // Opcode 0x0B46, then guild 4100 (0x1004) and version 1 as four little-endian bytes each. The
    // packet has no length field.
    EXPECT_EQ(Sent(), (Bytes{0x46, 0x0B, 0x04, 0x10, 0, 0, 1, 0, 0, 0}));

    // The header announces 15 bytes but only 5 arrive, so this packet stays in the receive queue
    // while the download's packets are put in front of it.
    fake.sockets.incoming.push_back({0x36, 0x0B, 15, 0, 1});  // a server packet, half here
    ASSERT_TRUE(fake.connection.Poll());
    Download(4100, 1);
    const auto packets = tal::test::TakePackets(fake.connection);
    ASSERT_GE(packets.size(), 3u);
    for (const Bytes& packet : packets) {
        const Piece p = Read(packet);
        // The closing piece makes the guild manager write the cache file that is looked up below.
        CGuildMgr::GetInstance().OnEmblemTransfer(p.kind, p.guild, p.version,
                                                  reinterpret_cast<const uint8_t*>(p.data.data()), p.data.size());
    }
    EXPECT_EQ(fake.connection.GetReceiveQueue().Size(), 5) << "the half packet waits whole behind them";

    // Without a known positive version the guild has no file name, and the lookup would return an
    // empty string.
    CGuildMgr::GetInstance().SetEmblemVersion(4100, 1);
    const std::string name = CGuildMgr::GetInstance().GetEmblemFileName(4100);
    const auto* emblem = dynamic_cast<const CEmblemRes*>(CResMgr::GetInstance().GetByName(name));
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->image.pixels, pattern);
    // Asking for the name queued no download, because the file was already in the cache.
    EXPECT_EQ(CGuildMgr::GetInstance().GetReqBundle().PendingCount(), 0u);
}

// Only a 200 with the image is used: a missing emblem, a refused token, an
// error page or no service at all inject nothing.
TEST_F(EmblemServiceTest, ADownloadThatIsNotAnImageInjectsNothing) {
    // A case without a script gets the emblem route's own answer. The second account has no token
    // file, and the last body is one byte over 61,440.
    struct Case {
        const char* what;
        std::optional<tal::practiceweb::ScriptedAnswer> script;
        uint32_t account;
    } cases[] = {
        {"no such emblem", std::nullopt, kAccount},
        {"another account's token", std::nullopt, kAccount + 1},
        {"server error", tal::practiceweb::ScriptedAnswer{500, "oops", "text/plain"}, kAccount},
        {"a 204 is no image", tal::practiceweb::ScriptedAnswer{204, "", "text/plain"}, kAccount},
        {"larger than any emblem", tal::practiceweb::ScriptedAnswer{200, std::string(61441, 'x'), "image/bmp"}, kAccount},
    };
    for (const Case& c : cases) {
        // An answer scripted for an earlier case must not serve this one.
        web->ClearScripts();
        if (c.script) web->Script("/emblem/download", *c.script);
        Download(4100, 9, c.account);
        // Zero bytes means that not even a start packet was put in the queue.
        EXPECT_EQ(fake.connection.GetReceiveQueue().Size(), 0) << c.what;
    }
    service().SetUrls("", "");
    Download(4100, 9);
    EXPECT_EQ(fake.connection.GetReceiveQueue().Size(), 0) << "no URL";
}

TEST_F(EmblemServiceTest, UploadRepliesActAsTheirTypeSays) {
    // Type 1 sends the guild and version, with 0 for a missing version. Types 2, 3 and 4 show one
    // box and send nothing. Other types, fields of the wrong JSON type, bodies that are not
    // objects and any status but 200 do neither.
    struct Case {
        const char* body;
        int status;
        Bytes sent;
        size_t boxes;
    } cases[] = {
        {R"({"Type":1,"version":7})", 200, {0x46, 0x0B, 0x05, 0, 0, 0, 7, 0, 0, 0}, 0},
        {R"({"Type":1})", 200, {0x46, 0x0B, 0x05, 0, 0, 0, 0, 0, 0, 0}, 0},
        {R"({"Type":2})", 200, {}, 1},
        {R"({"Type":3, /* busy */ "version":1})", 200, {}, 1},
        {R"({"Type":4})", 200, {}, 1},
        {R"({"Type":0})", 200, {}, 0},
        {R"({"Type":5})", 200, {}, 0},
        {R"({"Type":"1","version":7})", 200, {}, 0},
        {R"({"Type":1,"version":"7"})", 200, {}, 0},
        {R"([1,2])", 200, {}, 0},
        {"not json", 200, {}, 0},
        {R"({"Type":1,"version":7})", 500, {}, 0},
    };
    dir.Write("emblem/a.bmp", "BM");
    for (const Case& c : cases) {
        // Sent joins the queue and the written bytes, so both are emptied, or the previous case's
        // packet would be counted again.
        fake.connection.ClearBuffers();
        fake.sockets.written.clear();
        boxes.clear();
        web->Script("/emblem/upload", {c.status, c.body, "application/json"});
        EXPECT_TRUE(service().RequestUpload(5, "emblem\\a.bmp")) << c.body;
        EXPECT_FALSE(service().RequestUpload(5, "emblem\\a.bmp")) << "one upload at a time";
        CEmblemDataUploadAsyncWork work = Upload(5, "emblem\\a.bmp");
        work.Complete();
        // The pending mark is cleared whatever the reply was; otherwise the next case's first
        // request would be refused.
        EXPECT_FALSE(service().IsUploadPending());
        EXPECT_EQ(Sent(), c.sent) << c.body;
        EXPECT_EQ(boxes.size(), c.boxes) << c.body;
    }
}

}  // namespace
