// NLIC characterization: override layouts, the response check and results.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/DlixFtmCalApi.h"

namespace {

using Bytes = std::vector<uint8_t>;

class NlicCommandsTest : public family::PhoneFixture {
protected:
    DiagFtmCellular& Ftm() { return *Dlix_ResourceManager::GetDiagFtmCellular(handle); }
    emu::FtmEngine ftm{model};
};

TEST_F(NlicCommandsTest, OverrideLayoutsAndResponseCheck)
{
    Bytes record(64);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<uint8_t>(i + 1);
    ftm.SetAnswer(29, 658, {false, 0, Bytes{0, 0, 0, 0, 0}});  // 11 bytes, error code 0 at 9
    uint16_t code = 9;
    ASSERT_TRUE(Ftm().NlicParamsOverride(record.data(), 1, 7, 0, &code));
    Bytes r = phone.Requests().back();
    EXPECT_EQ(r.size(), 9u + 4u + 2u + 39u);
    EXPECT_EQ(r[6], 0);
    EXPECT_EQ(r[7], 2);  // mask 1 << 1
    EXPECT_EQ(r[13], 39);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(Ftm().NlicParamsOverride(record.data(), 1, 7, 1, &code));
    EXPECT_EQ(phone.Requests().back().size(), 9u + 4u + 2u + 60u);
    const size_t before = phone.RequestCount();
    EXPECT_FALSE(Ftm().NlicParamsOverride(record.data(), 4, 7, 4, &code));
    EXPECT_FALSE(Ftm().NlicParamsOverride(record.data(), 6, 7, 0, &code));
    EXPECT_EQ(phone.RequestCount(), before);
    ftm.SetAnswer(29, 658, {false, 0, Bytes{0, 0, 0, 0, 0, 0}});  // 12 bytes
    EXPECT_FALSE(Ftm().NlicParamsOverride(record.data(), 1, 7, 0, &code));
    EXPECT_TRUE(Logged("DLIX_FTM_NLIC_CHAR_PARAMS_OVERRIDE for 1 failed. Response Packet did not meet expected length"));
}

TEST_F(NlicCommandsTest, OverrideEntryDispatchesByTypeAndCount)
{
    Bytes record(64, 0x5A);
    ftm.SetAnswer(29, 658, {false, 0, Bytes{0, 0, 0, 0, 0}});
    struct Case {
        uint16_t type;
        uint8_t count;
        size_t recordBytes;  // 0: nothing sent
    };
    for (const Case& c : {Case{0, 0, 39}, Case{4, 3, 57}, Case{1, 2, 57}, Case{1, 4, 0}, Case{2, 1, 63}, Case{5, 3, 60},
                          Case{6, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " count " << int{c.count});
        const size_t before = phone.RequestCount();
        uint16_t code = 9;
        const unsigned char ok = DLIX_FTM_NLIC_CHAR_PARAMS_OVERRIDE(handle, record.data(), c.type, 0x01020304, c.count, &code);
        if (c.recordBytes == 0) {
            EXPECT_EQ(ok, 0);
            EXPECT_EQ(phone.RequestCount(), before);
            continue;
        }
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(code, 0);
        const Bytes r = phone.Requests().back();
        ASSERT_EQ(r.size(), 15u + c.recordBytes);
        EXPECT_EQ(r[6], c.type == 0 ? 0 : c.count);  // version byte
        EXPECT_EQ(Bytes(r.begin() + 9, r.begin() + 13), (Bytes{4, 3, 2, 1}));
    }
    EXPECT_EQ(DLIX_FTM_NLIC_CHAR_PARAMS_OVERRIDE(reinterpret_cast<DLIX_HANDLE>(0x7777), record.data(), 0, 0, 0, nullptr), 0);
}

TEST_F(NlicCommandsTest, MeasurementResultsByType)
{
    // response: 6-byte head, then bytes 6.., mask at 7, error at 9, byte count at 11, results from 13
    Bytes data{0, 2, 0, 0, 0, 32, 0};
    for (int32_t v : {10, 20, 1, 2, 3, 4, 5, 6})
        for (int k = 0; k < 4; ++k)
            data.push_back(static_cast<uint8_t>(v >> (8 * k)));
    ftm.SetAnswer(29, 659, {false, 0, data});
    int32_t results[21] = {};
    uint16_t count = 0, code = 9;
    ASSERT_EQ(DLIX_FTM_NLIC_CHAR_GET_MEAS_RESULTS(handle, results, 1, &count, &code), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(results[4], 10);
    EXPECT_EQ(results[5], 20);
    EXPECT_EQ(results[8], 1);
    EXPECT_EQ(results[13], 6);
}

} // namespace
