// NV items through the entry points against the emulated phone's NV store.
#include "FamilyFixture.h"

using namespace family;

namespace {

class NvItems : public PhoneFixture {};

Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

} // namespace

TEST_F(NvItems, WriteThenReadBackPlainAndExtended)
{
    const Bytes data = Pattern(20, 3);
    uint16_t status = 99;
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_F(handle, 550, data.data(), 20, &status), 1);
    EXPECT_EQ(status, 0);
    Bytes stored;
    ASSERT_TRUE(model.GetNvItem(550, stored));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), stored.begin()));
    EXPECT_EQ(stored[20], 0);  // rest of the 128 bytes zero-filled

    uint8_t buffer[20] = {};
    status = 0;
    ASSERT_EQ(DLIX_DIAG_NV_READ_F(handle, 550, buffer, 20, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer));

    // extended forms keep contexts apart
    const Bytes sub1 = Pattern(128, 50);
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_EXT_F(handle, 550, sub1.data(), 1, 128, &status), 1);
    EXPECT_EQ(status, 0);
    uint8_t ext[128] = {};
    ASSERT_EQ(DLIX_DIAG_NV_READ_EXT_F(handle, 550, ext, 1, 128, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::equal(sub1.begin(), sub1.end(), ext));
    ASSERT_EQ(DLIX_DIAG_NV_READ_EXT_F(handle, 550, ext, 2, 16, &status), 1);
    EXPECT_EQ(status, emu::PhoneModel::kNvNotActive);

    const std::vector<Bytes> requests = phone.Requests();
    EXPECT_EQ(CountRequests({39, 0x26, 0x02}), 1u);
    for (const Bytes& r : requests) {
        if (r[0] == 39) {
            EXPECT_EQ(r.size(), 131u);
        }
        if (r[0] == 75 && r[1] == 48 && r[2] == 2) {
            EXPECT_EQ(r.size(), 138u);
        }
    }
}

TEST_F(NvItems, InactiveItemLeavesBufferAndReportsStatus)
{
    model.SetNvInactive(77);
    uint8_t buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint16_t status = 0;
    ASSERT_EQ(DLIX_DIAG_NV_READ_F(handle, 77, buffer, 8, &status), 1);
    EXPECT_EQ(status, emu::PhoneModel::kNvNotActive);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[7], 8);
}

TEST_F(NvItems, ShortReadResponseAndOverlongLengthsFail)
{
    // a response one byte shorter than the request fails the read
    phone.QueueReplies(38, {{Bytes{38, 10, 0, 1, 2, 3, 0}}});
    uint8_t buffer[4] = {};
    uint16_t status = 0;
    EXPECT_EQ(DLIX_DIAG_NV_READ_F(handle, 10, buffer, 4, &status), 0);

    // lengths above the 128-byte item are refused before any traffic
    const size_t before = phone.RequestCount();
    Bytes big(200, 1);
    EXPECT_EQ(DLIX_DIAG_NV_READ_F(handle, 10, big.data(), 129, &status), 0);
    EXPECT_EQ(DLIX_DIAG_NV_WRITE_F(handle, 10, big.data(), 129, &status), 0);
    EXPECT_EQ(DLIX_DIAG_NV_WRITE_EXT_F(handle, 10, big.data(), 0, 200, &status), 0);
    EXPECT_EQ(DLIX_DIAG_NV_READ_EXT_F(handle, 10, big.data(), 0, -1, &status), 0);
    EXPECT_EQ(phone.RequestCount(), before);
}

TEST_F(NvItems, ZeroLengthReadsNeedNoBuffer)
{
    model.SetNvItem(11, Bytes{1, 2, 3});
    uint16_t status = 0xFFFF;
    EXPECT_EQ(DLIX_DIAG_NV_READ_F(handle, 11, nullptr, 0, &status), 1);
    EXPECT_EQ(status, 0);
    status = 0xFFFF;
    EXPECT_EQ(DLIX_DIAG_NV_READ_EXT_F(handle, 11, nullptr, 0, 0, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(phone.Requests().back().size(), 10u);
}

TEST_F(NvItems, ErrorResponseAndSilentPhoneFail)
{
    phone.ReplyWithError(39, 24);
    uint8_t data[4] = {1};
    uint16_t status = 0;
    EXPECT_EQ(DLIX_DIAG_NV_WRITE_F(handle, 5, data, 4, &status), 0);
    EXPECT_TRUE(Logged("DIAG_BAD_MODE_F (24) received, command is invalid for the current mode"));
    phone.SetSilent(true);
    EXPECT_EQ(DLIX_DIAG_NV_READ_F(handle, 5, data, 4, &status), 0);
}

TEST_F(NvItems, BatchOf400ItemsPacksNinePerRequest)
{
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_SetBatchMode(handle, 1), 1);
    const size_t before = phone.RequestCount();
    for (uint16_t i = 0; i < 400; ++i) {
        const Bytes data = Pattern(128, static_cast<uint8_t>(i));
        uint16_t status = 7;
        ASSERT_EQ(DLIX_DIAG_NV_WRITE_F(handle, static_cast<uint16_t>(1000 + i), data.data(), 128, &status), 1);
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(phone.RequestCount(), before);  // queued only
    uint16_t lastError = 0, total = 9;
    uint8_t itemStatus = 9;
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_FlushBatchQueue(handle, &lastError, &total, &itemStatus), 1);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(itemStatus, 0);
    EXPECT_EQ(lastError, 1399);  // the last item of the last response
    EXPECT_EQ(model.NvBatchRequests(), 45);  // 44 x 9 + 4
    size_t largest = 0;
    for (const Bytes& r : phone.Requests())
        if (r.size() > 3 && r[0] == 75 && r[1] == 48 && r[2] == 0) {
            EXPECT_LE(r.size() - 10, 1319u);
            largest = std::max(largest, r.size() - 10);
        }
    EXPECT_EQ(largest, 9u * 132u);
    for (uint16_t i : {0, 8, 9, 399}) {
        Bytes stored;
        ASSERT_TRUE(model.GetNvItem(static_cast<uint16_t>(1000 + i), stored));
        EXPECT_EQ(stored, Pattern(128, static_cast<uint8_t>(i)));
    }
    // flush ends batch mode: the next write goes out at once
    EXPECT_FALSE(Client()->GetNvBatchMode());
    uint8_t one[1] = {42};
    uint16_t status = 1;
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_F(handle, 9, one, 1, &status), 1);
    EXPECT_EQ(phone.Requests().back()[0], 39);
}

TEST_F(NvItems, BatchStopsAtFirstItemErrorAndDropsTheRest)
{
    model.SetNvWriteStatus(1011, 6);
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_SetBatchMode(handle, 1), 1);
    for (uint16_t i = 0; i < 30; ++i) {
        uint8_t data[128] = {static_cast<uint8_t>(i)};
        uint16_t status = 0;
        ASSERT_EQ(DLIX_DIAG_NV_WRITE_F(handle, static_cast<uint16_t>(1000 + i), data, 128, &status), 1);
    }
    uint16_t lastError = 0, total = 0;
    uint8_t itemStatus = 0;
    EXPECT_EQ(DLIX_DIAG_NV_WRITE_FlushBatchQueue(handle, &lastError, &total, &itemStatus), 0);
    EXPECT_EQ(lastError, 1011);
    EXPECT_EQ(itemStatus, 6);
    EXPECT_EQ(total, 1);
    EXPECT_EQ(model.NvBatchRequests(), 2);  // items 0-8 written, 9-17 answered with the error, rest dropped
    Bytes stored;
    EXPECT_TRUE(model.GetNvItem(1010, stored));
    EXPECT_FALSE(model.GetNvItem(1020, stored));
    EXPECT_TRUE(Logged("     Error Detected: iLastErrorNvId = 1011, iLastItemStatus = 6 )"));
    EXPECT_EQ(Client()->NvWriteQueueSize(), 0u);
}

TEST_F(NvItems, EmptyFlushSendsOneEmptyBatchAndZeroLengthItemsTakeFourBytes)
{
    uint16_t lastError = 0, total = 0;
    uint8_t itemStatus = 0;
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_FlushBatchQueue(handle, &lastError, &total, &itemStatus), 1);
    EXPECT_EQ(lastError, 0xFFFF);
    EXPECT_EQ(phone.Requests().back(), (Bytes{75, 48, 0, 0, 0, 0, 0, 0, 0, 0}));

    ASSERT_EQ(DLIX_DIAG_NV_WRITE_SetBatchMode(handle, 1), 1);
    uint16_t status = 0;
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_F(handle, 3, nullptr, 0, &status), 1);
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_FlushBatchQueue(handle, &lastError, &total, &itemStatus), 1);
    EXPECT_EQ(phone.Requests().back(), (Bytes{75, 48, 0, 0, 1, 0, 4, 0, 0, 0, 0, 3, 0, 0}));
}

TEST_F(NvItems, ReconnectAndSetBatchModeEmptyTheQueue)
{
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_SetBatchMode(handle, 1), 1);
    uint8_t data[4] = {1};
    uint16_t status = 0;
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_F(handle, 3, data, 4, &status), 1);
    EXPECT_EQ(Client()->NvWriteQueueSize(), 1u);
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_SetBatchMode(handle, 1), 1);
    EXPECT_EQ(Client()->NvWriteQueueSize(), 0u);
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_F(handle, 3, data, 4, &status), 1);
    Client()->ConnectPort(0, nullptr, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(Client()->NvWriteQueueSize(), 0u);
    EXPECT_FALSE(Client()->GetNvBatchMode());
}

TEST_F(NvItems, ServiceProgrammingCodeNeverLogged)
{
    model.SetSpc("314159");
    const uint8_t good[6] = {'3', '1', '4', '1', '5', '9'};
    const uint8_t bad[6] = {'2', '7', '1', '8', '2', '8'};
    uint8_t status = 9;
    ASSERT_EQ(DLIX_SPC(handle, good, &status), 1);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(DLIX_SPC(handle, bad, &status), 1);
    EXPECT_EQ(status, 0);
    const std::string text = LogText();
    EXPECT_NE(text.find("DLIX_SPC"), std::string::npos);
    for (const char* secret : {"314159", "271828", "33 31 34 31 35 39", "32 37 31 38 32 38"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST_F(NvItems, PrlBlockWriteReturnsBothStatuses)
{
    uint8_t prl[120];
    for (int i = 0; i < 120; ++i)
        prl[i] = static_cast<uint8_t>(i);
    uint8_t prlStatus = 9;
    uint16_t nvStatus = 9;
    ASSERT_TRUE(Client()->DIAG_PRL_SINGLE_WRITE(2, 1, 0, 960, prl, &prlStatus, &nvStatus));
    EXPECT_EQ(prlStatus, 0);
    EXPECT_EQ(nvStatus, 0);
    EXPECT_EQ(model.LastPrlBlock(), Bytes(prl, prl + 120));
    const Bytes sent = phone.Requests().back();
    ASSERT_EQ(sent.size(), 126u);
    EXPECT_EQ((Bytes(sent.begin(), sent.begin() + 6)), (Bytes{72, 2, 1, 0, 0xC0, 0x03}));
    phone.QueueReplies(72, {{Bytes{72, 2, 3, 8, 0}}});
    ASSERT_TRUE(Client()->DIAG_PRL_SINGLE_WRITE(2, 1, 0, 960, prl, &prlStatus, &nvStatus));
    EXPECT_EQ(prlStatus, 3);
    EXPECT_EQ(nvStatus, 8);
}
