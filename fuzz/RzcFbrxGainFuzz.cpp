// The FBRx gain results store on phone-side blocks. The first 36 bytes are a
// segment's common-cal section, the rest an FBRx gain results section (path
// count at byte 6, path blocks of 7368 bytes). The section is merged as a
// data response and as a sweep record, a common-cal band is filled from it,
// and the band and the common-cal band are logged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/ServiceHooks.h"
#include "rzc/FbrxGainResultsRepository.h"
#include "sweep/RZCTxLinCharParams.h"
#include "sweep/SweepParams.h"

namespace {

void Quiet(const std::string&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    core_services::InstallDebugLineWriter(&Quiet);
    core_services::InstallErrorLineWriter(&Quiet);
    FuzzInput in(data, size);
    std::vector<uint8_t> commonCal = in.Bytes(36);
    commonCal.resize(36);
    const std::vector<uint8_t> section = in.Rest();

    FbrxGainResultsRepository repo;
    FbrxGainResultsRepository::ResetThermistorTracking();
    const int32_t technology = commonCal[31] | (commonCal[32] << 8);
    const int32_t band = commonCal[33] | (commonCal[34] << 8);
    try {
        repo.AddFBRxGainResults_2(technology, band, commonCal[35], section.data(), section.size());
        repo.AddFBRxGainResults(technology, band, commonCal[35], section.data(), section.size());
    } catch (const CApplicationException&) {
    }
    try {
        repo.AddCommonCalFBRxGainResults(commonCal.data());
    } catch (const CApplicationException&) {
    }
    ESCLookupMap<RZCTxLinCharParams> params;
    RZCTxLinCharParams p;
    p.Gain_State_List.assign(4, 0);
    params.Set(ESCLookupKey::Wildcard(), p);
    RZCCommonParams timing;
    CDataSetCollectionList list;
    const int32_t targetTech = commonCal[11] | (commonCal[12] << 8);
    const int32_t targetBand = commonCal[13] | (commonCal[14] << 8);
    for (const auto& [t, b, s] : {std::tuple<int32_t, int32_t, uint8_t>{technology, band, commonCal[35]},
                                  std::tuple<int32_t, int32_t, uint8_t>{targetTech, targetBand, commonCal[15]}}) {
        try {
            repo.LogFBRxGainData(list, t, b, s, params, timing);
        } catch (const CApplicationException&) {
        }
    }
    return 0;
}
