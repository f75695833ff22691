#include "sweep/FbrxBuildBlock.h"

#include <cstring>

#include "sweep/BuilderMessage.h"

namespace detail_FbrxBuildBlock {

template <typename T, typename L>
T At(const std::vector<L>& list, size_t i)
{
    return i < list.size() ? T(list[i]) : T(0);
}

} // namespace detail_FbrxBuildBlock

void FillFbrxBuildBlock(uint8_t* b, uint8_t version, uint8_t mode, const RZCFBRxGainParams& p,
                        const std::vector<size_t>& indexes, uint8_t rgiSweepMarker)
{
    using detail_FbrxBuildBlock::At;
    namespace F = FbrxBuild;
    namespace S = FbrxBuild::Setting;
    std::memset(b, 0, F::kSize);
    b[F::kVersion] = version;
    b[F::kMode] = mode;
    const uint16_t n = uint16_t(indexes.size() & 0xFF);
    std::memcpy(b + F::kCount, &n, 2);
    auto put16 = [](uint8_t* at, uint16_t v) { std::memcpy(at, &v, 2); };
    auto put32 = [](uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); };
    for (size_t k = 0; k < indexes.size() && k < F::kMaxEntries; ++k) {
        const size_t i = indexes[k];
        uint8_t* e = b + F::kEntries + F::kEntry * k;
        e[0] = At<uint8_t>(p.Gain_State_List, i);
        put16(e + 1, uint16_t(int16_t(At<int32_t>(p.Tx_Power_dBm_List, i) * 10)));
        uint8_t* s = b + F::kSettings + F::kSetting * k;
        const bool iq = k < p.IQGain_List.size();
        s[S::kMask] = iq ? 0x2F : 0x27;
        s[S::kPaState] = At<uint8_t>(p.PA_State_List, i);
        put16(s + S::kRgi, At<uint16_t>(p.RGI_List, i));
        put16(s + S::kBias, At<uint16_t>(p.Bias_List, i));
        s[S::kIqKind] = iq ? 1 : 2;
        put32(s + S::kIq, iq ? At<uint32_t>(p.IQGain_List, i) : 0u);
        s[S::kSecondKind] = 2;
        put16(s + S::kIcq, At<uint16_t>(p.Icq_List, i));
        s[S::kThirdKind] = 2;
    }
    b[F::kRgiSweepMarker] = rgiSweepMarker;
}

std::string FbrxNoGainStatesMessage(const RZCFBRxGainParams& p, int32_t mode)
{
    if (!p.Gain_State_List.empty())
        return {};
    std::string m = BuilderMessage("Invalid Number of Gain States: ", p.Gain_State_List.size(), "\n",
                                   "Possible Reason: FBRx Gain Calibration parameters might be missing.", "\n");
    if (mode == 1)
        m += "For Rx Only Cal, RF Cal Parameter file has to include FBRx_Gain parameters. These parameters are used to "
             "setup Tx On the phone and trigger call box. Configure FBRx Gain parameters for One Gain State only( the "
             "highest gain state ).";
    return m;
}
