#include "phone/CPhoneResetCountStruct.h"

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "logging/LogUtilities.h"
#include "phone/CSuiteGlobalConfigurationItem.h"
#include "repository/IGlobalRepository.h"

namespace detail_CPhoneResetCountStruct {

struct Purpose {
    uint32_t bit;
    const char* name;
};
constexpr Purpose kPurposes[8] = {
    {kResetPurposeGeneral, "General"},
    {kResetPurposeLostDiag, "Lost Diag"},
    {kResetPurposeRefreshNV, "Refresh NV"},
    {kResetPurposeForceRegistration, "Force Registration"},
    {kResetPurposeCallFailure, "Call Failure"},
    {kResetPurposeMeasurementFailure, "Measurement Failure"},
    {kResetPurposeRegistrationFailure, "Registration Failure"},
    {kResetPurposeUnknown, "Unknown"},
};

}  // namespace detail_CPhoneResetCountStruct

CPhoneResetCountStruct::CPhoneResetCountStruct()
{
    for (const auto& p : detail_CPhoneResetCountStruct::kPurposes)
        counts.emplace_back(p.bit, 0);
}

std::string CPhoneResetCountStruct::PurposeName(uint32_t purpose)
{
    for (const auto& p : detail_CPhoneResetCountStruct::kPurposes)
        if (p.bit == purpose)
            return p.name;
    return "NoMatch";
}

long CPhoneResetCountStruct::GetMaxLimit(uint32_t purpose)
{
    CSuiteGlobalConfigurationItem config;
    config.LoadFromRepository();
    for (size_t i = 0; i < 8; ++i)
        if (detail_CPhoneResetCountStruct::kPurposes[i].bit == purpose)
            return config.resetCountMaxLimit[i];
    return 999;
}

bool CPhoneResetCountStruct::RecordReset(uint32_t mask)
{
    IGlobalRepository& repository = *GetGlobalRepository();
    PhoneResetRecord record;
    record.dllNodeName = repository.GetString("ActiveTestID", "Unknown");
    record.treeNodeName = repository.GetString("ActiveTestID_TreeNodeName", "Unknwon");
    record.timestamp = RunTimestampNow();
    bool matched = false;
    for (auto& [bit, count] : counts) {
        if ((mask & bit) == 0)
            continue;
        ++count;
        resetLog[bit].push_back(record);
        matched = true;
    }
    if (!matched) {
        ++counts.back().second;
        resetLog[kResetPurposeUnknown].push_back(record);
    }
    return matched;
}

int CPhoneResetCountStruct::DescribeCounts(uint32_t mask, std::string& text) const
{
    text.clear();
    int sum = 0;
    bool matched = false;
    for (const auto& [bit, count] : counts) {
        if ((mask & bit) == 0)
            continue;
        text += "Phone Reset Count (" + PurposeName(bit) + ") = " + std::to_string(count) + "\n";
        sum += count;
        matched = true;
    }
    if (!matched)
        text = "NoMatch";
    return sum;
}

CPhoneResetCountStruct CPhoneResetCountStruct::Difference(const CPhoneResetCountStruct& other) const
{
    CPhoneResetCountStruct result;
    for (size_t i = 0; i < result.counts.size(); ++i)
        result.counts[i].second = Count(result.counts[i].first) - other.Count(result.counts[i].first);
    return result;
}

void CPhoneResetCountStruct::ZeroCounts(uint32_t mask)
{
    for (auto& [bit, count] : counts)
        if ((mask & bit) != 0)
            count = 0;
}

int CPhoneResetCountStruct::Count(uint32_t purpose) const
{
    for (const auto& [bit, count] : counts)
        if (bit == purpose)
            return count;
    return 0;
}

void CPhoneResetCountStruct::AddCountResults(IDataSet& set) const
{
    for (const auto& [bit, count] : counts)
        set.SetResultWithUpperLimit<long, long>(ParamKey(PurposeName(bit)), static_cast<long>(count),
                                                GetMaxLimit(bit), IDataSet::kKeepResultCode);
}

void CPhoneResetCountStruct::AddResetDetails(CDataSetCollection& details, int32_t parentId)
{
    for (const auto& [bit, count] : counts) {
        (void)count;
        auto it = resetLog.find(bit);
        if (it == resetLog.end())
            continue;
        for (const PhoneResetRecord& record : it->second) {
            RefPtr<IDataSet> set(new CGenericDataSet());
            set->AddReferencedLogId(parentId);
            set->SetParameter(ParamKey("Phone Reset Purpose"), PurposeName(bit));
            set->SetResult(ParamKey("DLL Node Name"), record.dllNodeName);
            set->SetResult(ParamKey("Tree Node Name"), record.treeNodeName);
            set->SetResult(ParamKey("Timestamp"), record.timestamp);
            details.Add(set);
        }
        it->second.clear();
    }
}
