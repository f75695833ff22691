#include "sweep/XptCharBlocks.h"

#include <cmath>
#include <cstring>

#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"

namespace detail_XptCharBlocks {

template <typename T>
void Put(uint8_t* b, size_t off, T v)
{
    std::memcpy(b + off, &v, sizeof(T));
}

int16_t Scaled(double v, double factor)
{
    return int16_t(int32_t(std::trunc(v * factor)));
}

template <typename T>
T At(const std::vector<T>& list, size_t i)
{
    return i < list.size() ? list[i] : T{};
}

std::string TooLong(const char* what, size_t size, size_t most)
{
    return size > most ? BuilderMessage(what, " holds ", size, " values (at most ", most, "). ") : std::string();
}

} // namespace detail_XptCharBlocks

std::string FillXptRgiBiasCharParams(uint8_t* block, const XptRgiBiasCharParams& p)
{
    using namespace detail_XptCharBlocks;
    std::string e = TooLong("RGI-bias RGI list", p.rgis.size(), 30) + TooLong("RGI-bias bias list", p.biases.size(), 120);
    if (!e.empty())
        return e;
    uint8_t* b = block + XptCharBlock::kRgiBias;
    std::memset(b, 0, 392);
    block[XptCharBlock::kRgiBiasFlag] = 1;
    b[0] = 1;
    Put<uint32_t>(b, 1, p.R0);
    Put<uint16_t>(b, 5, p.R1);
    Put<uint16_t>(b, 7, uint16_t(p.rgis.size()));
    for (size_t i = 0; i < p.rgis.size(); ++i)
        Put<uint16_t>(b, 9 + 2 * i, p.rgis[i]);
    Put<uint16_t>(b, 69, uint16_t(p.biases.size()));
    for (size_t i = 0; i < p.biases.size(); ++i)
        Put<uint16_t>(b, 71 + 2 * i, p.biases[i]);
    Put<uint16_t>(b, 311, p.R2);
    Put<int16_t>(b, 313, Scaled(p.R3, 100.0));
    for (size_t i = 0; i < p.expectedPowers.size() && i < 30; ++i)
        Put<int16_t>(b, 315 + 2 * i, Scaled(p.expectedPowers[i], 10.0));
    b[375] = p.overrideFlag ? 1 : 0;
    if (p.overrideFlag) {
        Put<uint32_t>(b, 376, p.R4a);
        Put<uint32_t>(b, 380, p.R4b);
        Put<uint32_t>(b, 384, p.R4c);
    }
    if (p.R5 == 1) {
        b[388] = 1;
        b[389] = 1;
    }
    if (p.R6 == 1) {
        b[390] = 1;
        b[391] = 1;
    }
    return {};
}

std::string FillXptPinCharParams(uint8_t* block, const XptPinCharParams& p)
{
    using namespace detail_XptCharBlocks;
    std::string e = TooLong("Pin P1 list", p.P1.size(), 16) + TooLong("Pin per-entry lists", p.P2.size(), 6) +
                    TooLong("Pin P12 list", p.P12.size(), 128);
    if (!e.empty())
        return e;
    uint8_t* b = block + XptCharBlock::kPin;
    std::memset(b, 0, 448);
    block[XptCharBlock::kPinFlag] = 1;
    b[0] = 1;
    Put<uint32_t>(b, 1, p.P0);
    Put<uint16_t>(b, 5, uint16_t(p.P1.size()));
    for (size_t i = 0; i < p.P1.size(); ++i)
        Put<uint32_t>(b, 7 + 4 * i, p.P1[i]);
    const size_t n = p.P2.size();
    Put<uint16_t>(b, 71, uint16_t(n));
    for (size_t i = 0; i < n; ++i) {
        Put<uint16_t>(b, 73 + 2 * i, p.P2[i]);
        Put<uint16_t>(b, 85 + 2 * i, At(p.P3, i));
        Put<uint16_t>(b, 97 + 2 * i, At(p.P4, i));
        Put<uint16_t>(b, 109 + 2 * i, At(p.P6, i));
        Put<int16_t>(b, 121 + 2 * i, Scaled(At(p.P7, i), 100.0));
        Put<int16_t>(b, 133 + 2 * i, Scaled(At(p.P5, i), 10.0));
    }
    b[145] = p.P8;
    b[146] = p.overrideFlag ? 1 : 0;
    if (p.overrideFlag) {
        Put<uint32_t>(b, 147, p.P9a);
        Put<uint32_t>(b, 151, p.P9b);
        Put<uint32_t>(b, 155, p.P9c);
    }
    b[159] = p.limitFlag ? 1 : 0;
    if (p.limitFlag) {
        b[160] = p.P10 == 1 ? 1 : 0;
        Put<uint16_t>(b, 161, uint16_t(n));
        for (size_t i = 0; i < n; ++i) {
            Put<int16_t>(b, 163 + 2 * i, Scaled(At(p.P11a, i), 100.0));
            Put<int16_t>(b, 175 + 2 * i, Scaled(At(p.P11b, i), 100.0));
        }
    }
    b[187] = p.extensionFlag ? 1 : 0;
    if (p.extensionFlag) {
        Put<uint16_t>(b, 188, uint16_t(p.P12.size()));
        for (size_t i = 0; i < p.P12.size(); ++i)
            Put<uint16_t>(b, 190 + 2 * i, p.P12[i]);
        Put<uint16_t>(b, 446, p.P13);
    }
    return {};
}

std::string FillXptVolterraCharParams(uint8_t* block, const XptVolterraCharParams& p)
{
    using namespace detail_XptCharBlocks;
    std::string e = TooLong("Volterra entry list", p.entries.size(), 8) + TooLong("Volterra ET list", p.etList.size(), 128);
    for (size_t k = 0; k < p.entries.size(); ++k)
        e += TooLong("Volterra RGI list", At(p.rgis, k).size(), 10) + TooLong("Volterra bias list", At(p.biases, k).size(), 10);
    if (!e.empty())
        return e;
    uint8_t* b = block + XptCharBlock::kVolterra;
    std::memset(b, 0, 640);
    std::memset(b + 2, 0xFF, 16);
    std::memset(b + 26, 0xFF, 320);
    block[XptCharBlock::kVolterraFlag] = 1;
    b[0] = 1;
    b[1] = uint8_t(p.entries.size());
    bool et = false;
    for (size_t k = 0; k < p.entries.size(); ++k) {
        const uint8_t mode = At(p.xptModes, k);
        et = et || mode == 2;
        b[2 + k] = uint8_t(p.entries[k] & 0xFF);
        b[10 + k] = mode;
        const std::vector<uint16_t> rgis = At(p.rgis, k);
        const std::vector<uint16_t> biases = At(p.biases, k);
        b[18 + k] = uint8_t(rgis.size());
        for (size_t j = 0; j < rgis.size(); ++j)
            Put<uint16_t>(b, 26 + 20 * k + 2 * j, rgis[j]);
        for (size_t j = 0; j < biases.size(); ++j)
            Put<uint16_t>(b, 186 + 20 * k + 2 * j, biases[j]);
    }
    Put<uint16_t>(b, 346, p.V0);
    Put<uint16_t>(b, 348, p.V1);
    b[350] = p.V3;
    b[351] = et ? 1 : 0;
    if (et) {
        Put<uint16_t>(b, 352, uint16_t(p.etList.size()));
        for (size_t i = 0; i < p.etList.size(); ++i)
            Put<uint16_t>(b, 354 + 2 * i, p.etList[i]);
        Put<uint16_t>(b, 610, p.V2);
    }
    b[612] = p.overrideFlag ? 1 : 0;
    if (p.overrideFlag) {
        const uint32_t v[6] = {p.V4a, p.V5a, p.V4b, p.V5b, p.V4c, p.V5c};
        for (size_t i = 0; i < 6; ++i)
            Put<uint32_t>(b, 613 + 4 * i, v[i]);
    }
    b[637] = p.delayFlag ? 1 : 0;
    if (p.delayFlag)
        Put<uint16_t>(b, 638, uint16_t(p.V6));
    return {};
}

void FillXptRgiBiasExec(uint8_t* b, uint16_t code, uint16_t rgiIndex, uint16_t biasIndex)
{
    using detail_XptCharBlocks::Put;
    b[0] = 1;
    b[1] = 1;
    Put<uint16_t>(b, 2, code);
    Put<uint16_t>(b, 4, rgiIndex);
    Put<uint16_t>(b, 6, biasIndex);
}

void FillXptPinExec(uint8_t* b, int32_t value)
{
    b[10] = 1;
    b[11] = 1;
    detail_XptCharBlocks::Put<int32_t>(b, 12, value);
}

void FillXptVolterraExec(uint8_t* b, uint16_t code, uint16_t entry, uint16_t rgiIndex)
{
    using detail_XptCharBlocks::Put;
    b[16] = 1;
    b[17] = 1;
    Put<uint16_t>(b, 18, code);
    Put<uint16_t>(b, 20, entry);
    Put<uint16_t>(b, 22, rgiIndex);
}

void AppendXptCharBlankStep(sweep& sw)
{
    TesterStepRecord t;
    t.execute = 0;
    sw.testerSteps.push_back(t);
}

ESCSweepRecord& AppendXptCharBuildRecord(sweep& sw, uint16_t duration, int32_t id, const uint8_t* block)
{
    using namespace SweepSlot;
    ESCSweepRecord& r = sw.AppendResetRecord();
    SetRecordBuildSlot(r, duration, XptCharBlock::kActivityCode, id);
    r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    std::memcpy(r.bytes.data() + XptCharBlock::kRecBuild, block, XptCharBlock::kBuildSize);
    return r;
}

ESCSweepRecord& AppendXptCharExecRecord(sweep& sw, uint16_t duration, int32_t id, const uint8_t* block, bool sweepId)
{
    using namespace SweepSlot;
    ESCSweepRecord& r = sw.AppendResetRecord();
    SetRecordExecSlot(r, duration, XptCharBlock::kActivityCode, id);
    r.bytes[58144] = 1;
    if (sweepId)
        r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    std::memcpy(r.bytes.data() + XptCharBlock::kRecExec, block, XptCharBlock::kExecSize);
    return r;
}

CalSeqSegment& AppendXptCharBuildSegment(sweep& sw, uint16_t duration, int32_t id)
{
    sw.segments.push_back(NewBuildSegment(duration, XptCharBlock::kActivityCode, id));
    CalSeqSegment& s = sw.segments.back();
    CRZCSegmentHandler::AllocMemoryXPTCharBldSeq(s);
    return s;
}

CalSeqSegment& AppendXptCharExecSegment(sweep& sw, uint16_t duration, int32_t id)
{
    sw.segments.push_back(NewExecSegment(duration, XptCharBlock::kActivityCode, id));
    CalSeqSegment& s = sw.segments.back();
    s.bytes[2] = 1;
    CRZCSegmentHandler::AllocMemoryXPTCharBldExec(s);
    return s;
}

void AppendXptCharPolling(sweep& sw, uint16_t interval, uint32_t timeout, uint32_t condition, int32_t id)
{
    CalSeqSegment s = NewPollingSegment(interval, timeout, condition, XptCharBlock::kActivityCode, id);
    sw.AppendSegment(s);
}
