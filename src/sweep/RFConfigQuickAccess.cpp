#include "sweep/RFConfigQuickAccess.h"

#include "base/CApplicationException.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"

void RFConfigQuickAccess_GetIndexedItem(const BandPathRecord& record, const std::string& item, int64_t* out)
{
    for (const auto& [key, parameter] : record.items) {
        if (key.key != item)
            continue;
        IntegralValue v;
        if (parameter.value && parameter.value->GetIntegral(v)) {
            *out = v.isSigned ? v.s : static_cast<int64_t>(v.u);
            return;
        }
    }
    throw CApplicationException("GENERAL_PARAMETER_NOT_FOUND", item, "SUITE/Utilities/RFConfigQuickAccess/RFConfigQuickAccess",
                                107);
}

const BandPathRecord* RFConfigPathRecord(int32_t technology, int32_t band, uint8_t subBand, int32_t index)
{
    IRFConfigRepository* repo = GetHierarchicalRFConfigRepository();
    if (repo == nullptr || index < 0)
        return nullptr;
    BandPathInfo* table = repo->GetBandPathInfo(technology, uint16_t(band), subBand);
    if (table == nullptr || size_t(index) >= table->GetPaths().size())
        return nullptr;
    return table->GetPath(index);
}
