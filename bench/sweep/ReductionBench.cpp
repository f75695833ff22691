// The full-bias measurement reduction after a reduced sweep: 16 channels,
// each a sweep of 4 PA states x 64 RGIs (every record reading HDET) of
// which 8 RGIs per PA state were measured. Each iteration restores the 16
// sweeps, predicts the 224 unmeasured powers of each, computes their HDET
// from the fits and neighbours and stores the measured powers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/MeasReductionData.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace {

constexpr unsigned kPaStates = 4;
constexpr unsigned kRgis = 64;
constexpr unsigned kChannels = 16;

// A handler that keeps its debug stream to itself.
class QuietHandler : public CESCMeasHandlerLite {
public:
    QuietHandler() : CESCMeasHandlerLite(nullptr, nullptr) {}

protected:
    void WriteDebug(const std::string&) override {}
};

double CharDbm(unsigned pa, unsigned rgi) { return -30.0 + 3.0 * pa + 0.6 * rgi - 0.002 * rgi * rgi; }

uint16_t HdetOf(double dbm)
{
    const double x = std::pow(10.0, dbm / 20.0);
    return uint16_t(std::clamp(100.0 * x + 20.0 * x * x, 50.0, 3000.0));
}

ESCSweepRecord Record(uint32_t channel, unsigned pa, unsigned rgi)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint8_t>(EscRec::kMasterDevice, 0);
    r.Set<uint8_t>(EscRec::kChannelCount, 1);
    r.Set<uint32_t>(EscRec::kChannels, channel);
    ESC_SetSweepRecordTxConfig(r, uint8_t(pa), uint8_t(rgi), 800, 0, 0, 0, 0, 0, 0.0, 0, /*hdet*/ 1, 0, 1, 0xFFFF, 0,
                               63, 1, 1, 0, 0, 0, 0, 0, 0, 0);
    const double dbm = CharDbm(pa, rgi) + 0.7;
    ESC_SetMeasuredTxPower(r, double(uint16_t(int16_t(std::lround(dbm * 10.0)))));
    r.Set<uint16_t>(EscRec::TxMeasRes(0), HdetOf(dbm));
    return r;
}

// The 16 reduced sweeps, with their full lists in the store.
CESCParams Prepare(QuietHandler& handler)
{
    ReducedRgiData& store = ReducedRgiData::GetInstance();
    store.Clear();
    CESCParams params;
    params.technology = 10;
    ReducedRgiBandKey key;
    key.technology = 10;
    key.band = 3;
    for (unsigned c = 0; c < kChannels; ++c) {
        const uint32_t channel = 19250 + 40 * c;
        sweep s;
        s.sweepNumber = 0;
        ESCSweepInfo info;
        info.groups.Common.Band = 3;
        for (unsigned pa = 0; pa < kPaStates; ++pa) {
            ReducedRgiPaRecord record;
            std::vector<uint8_t> full;
            for (unsigned rgi = 0; rgi < kRgis; ++rgi) {
                record.CharPwrTable[uint8_t(rgi)] = CharDbm(pa, rgi);
                full.push_back(uint8_t(rgi));
                s.records.push_back(Record(channel, pa, rgi));
                TesterStepRecord step = BlankTesterStep();
                step.execute = 1;
                s.testerSteps.push_back(step);
            }
            for (unsigned rgi = 1; rgi < kRgis; rgi += 9)
                record.MeasRGIList.push_back(uint8_t(rgi));
            record.ReductionLimits = {{ReductionLimit::DistanceLimit, 100.0},
                                      {ReductionLimit::HDETFloorRGI, 16},
                                      {ReductionLimit::HDETSecondOrderMaxRGI, 40},
                                      {ReductionLimit::HDETSaturatedRGI, 56}};
            store.LoadPaRecord(MeasReductionKind::FullBias, key, channel, uint8_t(pa), record);
            info.groups.LinSweep.PaStateList.push_back(uint8_t(pa));
            info.groups.LinSweep.RgiList.push_back(full);
        }
        params.sweeps.push_back(std::move(s));
        params.sweepInfos.push_back(std::move(info));
        handler.RGI_Reduction_Pre_Compute(params, uint16_t(c), MeasReductionKind::FullBias);
    }
    return params;
}

void BM_FullBiasRestorePredictHdet(benchmark::State& state)
{
    QuietHandler handler;
    const CESCParams reduced = Prepare(handler);
    for (auto _ : state) {
        CESCParams params = reduced;
        for (unsigned c = 0; c < kChannels; ++c)
            handler.RGI_Reduction_Full_Bias_Post_Compute(params, uint16_t(c));
        benchmark::DoNotOptimize(params.sweeps.back().records.back().bytes[0]);
    }
    ReducedRgiData::GetInstance().Clear();
}
BENCHMARK(BM_FullBiasRestorePredictHdet)->Unit(benchmark::kMillisecond);

} // namespace
