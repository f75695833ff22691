// The ESC Tx NV member that merges the ET prototype-calibration tables, on a
// handle connected to the emulated phone.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "CalExceptionCapture.h"
#include "escsweep/EscSweepBuilder.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/EscTxNvApi.h"
#include "phonelib/caldata/EscTxNvRecords.h"
#include "phonelib/caldata/EscTxProtoCalNv.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace {

constexpr uint16_t kProtoMode = 34;

template <typename T>
void Store(std::vector<uint8_t>& b, size_t offset, T value)
{
    std::memcpy(b.data() + offset, &value, sizeof(T));
}

template <typename T>
T Load(const uint8_t* p, size_t offset)
{
    T v;
    std::memcpy(&v, p + offset, sizeof(T));
    return v;
}

struct Proto {
    int32_t channel;
    bool measured;
    int32_t kind;  // 1 EPT, 2 ET
    uint8_t pa, rgi;
    int16_t power;
    std::vector<uint16_t> amam;
    std::vector<int16_t> ampm;
};

std::vector<uint8_t> ProtoTable(const std::vector<Proto>& rows)
{
    std::vector<uint8_t> t(rows.size() * esc_tx_nv::kProtoRecordSize, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t b = i * esc_tx_nv::kProtoRecordSize;
        const Proto& r = rows[i];
        Store<int32_t>(t, b + 0, r.channel);
        Store<int32_t>(t, b + 4, 18599);
        t[b + 8] = r.measured ? 1 : 0;
        Store<int32_t>(t, b + 9, r.kind);
        t[b + 13] = r.rgi;
        Store<int32_t>(t, b + 14, 700 + r.rgi);
        Store<uint16_t>(t, b + 24, r.pa);
        Store<int16_t>(t, b + 26, 3);
        Store<int16_t>(t, b + 28, r.power);
        Store<uint16_t>(t, b + 1103, static_cast<uint16_t>(r.amam.size()));
        Store<uint16_t>(t, b + 1105, static_cast<uint16_t>(r.ampm.size()));
        for (size_t k = 0; k < r.amam.size(); ++k)
            Store<uint16_t>(t, b + 1107 + 2 * k, r.amam[k]);
        for (size_t k = 0; k < r.ampm.size(); ++k)
            Store<int16_t>(t, b + 1139 + 2 * k, r.ampm[k]);
        Store<uint16_t>(t, b + 1450, 77);
    }
    return t;
}

std::vector<uint8_t> FreqCompTable(const std::vector<std::tuple<int32_t, uint16_t, int32_t>>& rows)
{
    std::vector<uint8_t> t(rows.size() * esc_tx_nv::kFreqCompEntrySize, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        Store<int32_t>(t, i * 14, std::get<0>(rows[i]));
        Store<uint16_t>(t, i * 14 + 8, std::get<1>(rows[i]));
        Store<int32_t>(t, i * 14 + 10, std::get<2>(rows[i]));
    }
    return t;
}

std::vector<uint8_t> RgiDeltaTable(const std::vector<std::tuple<int32_t, uint8_t, uint8_t, int16_t>>& rows)
{
    std::vector<uint8_t> t(rows.size() * esc_tx_nv::kRgiDeltaEntrySize, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t b = i * esc_tx_nv::kRgiDeltaEntrySize;
        Store<int32_t>(t, b, std::get<0>(rows[i]));
        Store<int32_t>(t, b + 4, 18599);
        t[b + 8] = std::get<1>(rows[i]);
        t[b + 10] = std::get<2>(rows[i]);
        Store<int32_t>(t, b + 11, 900);
        Store<int16_t>(t, b + 21, 4);
        Store<int16_t>(t, b + 23, std::get<3>(rows[i]));
    }
    return t;
}

escsweep::TxSegment FreqCompRecord(int32_t channel, uint8_t pa, double power)
{
    escsweep::TxSegment s;
    s.sweepType = 4;
    s.txConfig = 4;
    s.channels = {channel};
    s.paState = pa;
    s.rgi = 30;
    s.power = power;
    return s;
}

struct ProtoVariant {
    uint16_t id;
    const uint8_t* p;
};

std::vector<ProtoVariant> ParseVariants(const uint8_t* area)
{
    static const std::map<uint16_t, size_t> sizes = {{100, 66}, {101, 22}, {102, 1042}, {104, 132}, {105, 196}};
    std::vector<ProtoVariant> out;
    size_t at = 4;
    for (uint16_t i = 0; i < Load<uint16_t>(area, 2); ++i) {
        const uint16_t id = Load<uint16_t>(area, at);
        const auto size = sizes.find(id);
        if (size == sizes.end()) {
            ADD_FAILURE() << "unknown variant " << id;
            break;
        }
        out.push_back({id, area + at});
        at += size->second;
    }
    return out;
}

class EscTxProtoCalTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        m = Dlix_ResourceManager::GetCalDataManager(handle);
        ASSERT_NE(m, nullptr);
        Dlix_ResourceManager::GetDiagFtm(handle, 1)->Log().SetComponentEnable(2, true);
        m->RegisterElement(30101, "HDET_ITEM", 16, 1, 1, 7, kProtoMode, 0);
    }
    void Run(const std::vector<escsweep::TxSegment>& segments, const ProtoCalTables& tables)
    {
        records = escsweep::Build(segments);
        result.assign(esc_tx_nv::kResultSize, 0);
        hdetResult.assign(esc_tx_nv::hdet_result::kSize, 0);
        limResult.assign(esc_tx_nv::lim_result::kSize, 0);
        EXPECT_EQ(DLIX_DEVUD_Generate_ESC_and_ProtoCal_Tx_NV(handle, kProtoMode, 0,
                                                             static_cast<uint16_t>(records.size()), 18300, 18599,
                                                             params.data(), hdetResult.data(), limResult.data(),
                                                             records.data(), &tables, result.data(), 1),
                  1);
    }

    TRUX_CalDataManager* m = nullptr;
    std::vector<uint8_t> params = std::vector<uint8_t>(esc_tx_nv::hdet_params::kSize, 0);
    std::vector<uint8_t> hdetResult, limResult, result;
    std::vector<ESCSweepRecord> records;
};

TEST_F(EscTxProtoCalTest, MergesRecordsRgiDeltaPrototypeAndFrequencyTables)
{
    const std::vector<escsweep::TxSegment> sweep = {FreqCompRecord(18000, 0, 200.9), FreqCompRecord(18000, 1, 150.0),
                                                    FreqCompRecord(18300, 0, 190.2), FreqCompRecord(18300, 1, 153.0)};
    const auto rgi = RgiDeltaTable({{18000, 2, 10, 111}, {18000, 2, 11, 122}, {18300, 2, 12, 133}});
    const auto proto = ProtoTable({{18000, true, 1, 1, 40, 210, {1, 2}, {-5, 6}},
                                   {18000, false, 1, 1, 41, 215, {1, 2}, {-5, 6}},
                                   {18000, true, 2, 3, 50, 230, {7, 8}, {9, -10}},
                                   {18000, false, 2, 3, 51, 235, {7, 8}, {9, -10}}});
    const auto freq = FreqCompTable({{18000, 0x0001, 10}, {18000, 0x0001, 12}, {18000, 0x0002, 20},
                                     {18300, 0x0001, 4}, {18300, 0x0001, 6}});
    ProtoCalTables tables;
    tables.protoCount = 4;
    tables.freqCompCount = 5;
    tables.rgiDeltaCount = 3;
    tables.etPaState = 3;
    tables.proto = proto.data();
    tables.freqComp = freq.data();
    tables.rgiDelta = rgi.data();
    Run(sweep, tables);

    const auto v = ParseVariants(result.data());
    std::vector<uint16_t> ids;
    for (const auto& x : v)
        ids.push_back(x.id);
    ASSERT_EQ(ids, (std::vector<uint16_t>{100, 101, 101, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 104, 105,
                                          105, 101, 101, 101}));
    namespace L = esc_tx_nv::lin;
    // Frequency compensation of the records: truncated powers against the
    // reference channel 18300.
    EXPECT_EQ(v[1].p[2], 0);
    EXPECT_EQ(static_cast<int8_t>(v[1].p[6]), 10);
    EXPECT_EQ(static_cast<int8_t>(v[1].p[7]), 0);
    EXPECT_EQ(v[2].p[2], 1);
    EXPECT_EQ(static_cast<int8_t>(v[2].p[6]), -3);
    // A record table: one row, waveform 4 with the flag clear.
    EXPECT_EQ(v[3].p[L::kWaveform], 4);
    EXPECT_EQ(v[3].p[L::kLinFlag], 0);
    EXPECT_EQ(Load<int16_t>(v[3].p, L::kCountValue), 1);
    EXPECT_EQ(Load<int16_t>(v[3].p, L::kPower), 200);
    EXPECT_EQ(Load<int16_t>(v[3].p, L::kRgi + 2), -1);
    // RGI-delta tables, each followed by its copy for the ET PA state.
    EXPECT_EQ(v[7].p[L::kPaState], 2);
    EXPECT_EQ(v[7].p[L::kWaveform], 3);
    EXPECT_EQ(Load<int16_t>(v[7].p, L::kCountValue), 0);
    EXPECT_EQ(Load<int16_t>(v[7].p, L::kRgi + 2), 11);
    EXPECT_EQ(Load<int16_t>(v[7].p, L::kPower + 2), 122);
    EXPECT_EQ(Load<int16_t>(v[7].p, L::kLast), -1);
    EXPECT_EQ(v[8].p[L::kPaState], 3);
    EXPECT_EQ(0, std::memcmp(v[7].p + 3, v[8].p + 3, 1039));
    EXPECT_EQ(Load<int32_t>(v[9].p, L::kChannel), 18300);
    // Prototype tables: EPT (a measured and a calculated row sharing DPD 0)
    // and ET (each row its own DPD).
    EXPECT_EQ(v[11].p[L::kDpdType], 2);
    EXPECT_EQ(v[11].p[L::kPaState], 1);
    EXPECT_EQ(v[11].p[L::kLinFlag], 1);
    EXPECT_EQ(Load<uint16_t>(v[11].p, L::kDpdCount), 1);
    EXPECT_EQ(Load<int16_t>(v[11].p, L::kCountValue), 1);
    EXPECT_EQ(Load<int16_t>(v[11].p, L::kDpdIndex), 0);
    EXPECT_EQ(Load<int16_t>(v[11].p, L::kDpdIndex + 2), 0);
    EXPECT_EQ(Load<int16_t>(v[11].p, L::kPower + 2), 215);
    EXPECT_EQ(v[12].p[L::kDpdType], 3);
    EXPECT_EQ(Load<uint16_t>(v[12].p, L::kDpdCount), 2);
    EXPECT_EQ(Load<int16_t>(v[12].p, L::kDpdIndex + 2), 1);
    EXPECT_EQ(Load<int16_t>(v[12].p, L::kLast + 2), 0);
    // AM-PM sign-extended; unused entries 0.
    EXPECT_EQ(Load<int32_t>(v[13].p, 68), -5);
    EXPECT_EQ(Load<int32_t>(v[13].p, 72), 6);
    EXPECT_EQ(Load<int32_t>(v[13].p, 76), 0);
    EXPECT_EQ(Load<int32_t>(v[15].p, 72), -10);
    EXPECT_EQ(Load<int32_t>(v[15].p, 132), 77);
    // Frequency-compensation table rows: ordinals within runs of one key,
    // missing entries of a channel read 0.
    const int expect[3][4] = {{1, 0, 6, 0}, {1, 1, 6, 0}, {2, 0, 20, 0}};
    for (size_t r = 0; r < 3; ++r) {
        const uint8_t* p = v[16 + r].p;
        EXPECT_EQ(p[2], expect[r][0]) << r;
        EXPECT_EQ(Load<uint16_t>(p, 4), expect[r][1]) << r;
        EXPECT_EQ(static_cast<int8_t>(p[6]), expect[r][2]) << r;
        EXPECT_EQ(static_cast<int8_t>(p[7]), expect[r][3]) << r;
    }
}

TEST_F(EscTxProtoCalTest, Refusals)
{
    const std::vector<escsweep::TxSegment> sweep = {FreqCompRecord(18300, 0, 200.0)};
    struct Case {
        std::vector<Proto> rows;
        std::string error;
    } const cases[] = {
        {{{18000, false, 1, 1, 40, 210, {1}, {1}}}, "The first protocal record has to be a measured item."},
        {{{18000, true, 1, 1, 40, 210, {1, 2}, {1}}}, "Number of AMAM and AMPM entries must be equal."},
        {{{18000, true, 1, 1, 40, 210, {1}, {1}}, {18000, false, 1, 1, 41, 211, {2}, {2}}},
         "Prototype record 1 is calculated and no earlier record has the same DPD tables."},
    };
    for (const Case& c : cases) {
        const auto proto = ProtoTable(c.rows);
        ProtoCalTables tables;
        tables.protoCount = static_cast<uint16_t>(c.rows.size());
        tables.proto = proto.data();
        EXPECT_EQ(CalExceptionText([&] { Run(sweep, tables); }), c.error);
    }
}

TEST_F(EscTxProtoCalTest, HdetWithoutMeasurementsSkipsWithWarnings)
{
    params[esc_tx_nv::hdet_params::kHdetEnabled] = 1;
    // Only max-bias and internal max-bias sweeps feed this member's HDET
    // table; an APT record does not.
    escsweep::TxSegment apt = FreqCompRecord(18300, 0, 200.0);
    apt.sweepType = 1;
    apt.txConfig = 0;
    apt.hdet = 300;
    Run({FreqCompRecord(18300, 0, 200.0), apt}, ProtoCalTables{});
    EXPECT_TRUE(Logged("WARNING :: Skipped HDET vs. AGC NV Generation"));
    EXPECT_TRUE(Logged("WARNING :: Skipped HDET Offset NV Generation"));
    uint16_t id = 0;
    std::memcpy(&id, hdetResult.data() + esc_tx_nv::hdet_result::kHdetBlock, 2);
    EXPECT_EQ(id, 30101);

    // With a measurement the member keeps the first point and writes no
    // warning.
    escsweep::TxSegment maxBias = apt;
    maxBias.sweepType = 0;
    Store<int32_t>(params, esc_tx_nv::hdet_params::kHdetLimit, 4095);
    Run({FreqCompRecord(18300, 0, 200.0), maxBias}, ProtoCalTables{});
    EXPECT_EQ(Load<int16_t>(hdetResult.data(), 0), 300);
}

} // namespace
