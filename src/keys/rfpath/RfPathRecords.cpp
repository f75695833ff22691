#include "keys/rfpath/RfPathRecords.h"

#include <initializer_list>

#include "keys/RfPathRecordKeys.h"

namespace detail_RfPathRecords {

constexpr const char* kUniqueId = "UniqueID";

RfPathRecordColumns Make(const char* typeName, std::initializer_list<const ParamKey*> keys)
{
    RfPathRecordColumns c{typeName, {}};
    for (const ParamKey* k : keys)
        c.names.push_back(k->key);
    c.names.push_back(kUniqueId);
    return c;
}

} // namespace detail_RfPathRecords

int32_t RfPathRecordColumns::Find(const std::string& column) const
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == column)
            return static_cast<int32_t>(i);
    return -1;
}

RfPathIndexedRecord::RfPathIndexedRecord(const RfPathRecordColumns& columns)
    : columns_(&columns), values_(columns.names.size() - 1, 0)
{
}

int32_t RfPathIndexedRecord::GetColumnValue(const std::string& column) const
{
    const int32_t i = columns_->Find(column);
    if (i < 0)
        return -1;
    if (static_cast<size_t>(i) == values_.size())
        return uniqueId_;
    return values_[static_cast<size_t>(i)];
}

bool RfPathIndexedRecord::SetColumnValue(const std::string& column, int32_t value)
{
    const int32_t i = columns_->Find(column);
    if (i < 0)
        return false;
    if (static_cast<size_t>(i) == values_.size())
        uniqueId_ = value;
    else
        values_[static_cast<size_t>(i)] = value;
    return true;
}

const RfPathRecordColumns& Rfmpathrecord::Columns()
{
    using namespace RfPathRecordKeys;
    static const RfPathRecordColumns c = detail_RfPathRecords::Make(
        "Rfmpathrecord", {&kPathID, &kSignalPath, &kRFMDevice, &kAntennaPath, &kPLLId, &kAntennaNumber,
                          &kAntennaConfigType, &kTransceiverType, &kTxRxCalibrationAction});
    return c;
}

const RfPathRecordColumns& ConcurrentTune::Columns()
{
    using namespace RfPathRecordKeys;
    static const RfPathRecordColumns c = detail_RfPathRecords::Make(
        "ConcurrentTune", {&kPathID, &kConcurrentTunePathID, &kConcurrentTuneTransceiverType});
    return c;
}

const RfPathRecordColumns& TxRxCalibrationAction::Columns()
{
    using namespace RfPathRecordKeys;
    static const RfPathRecordColumns c =
        detail_RfPathRecords::Make("TxRxCalibrationAction", {&kPathID, &kTxRxCalibrationAction});
    return c;
}

bool TxRxCalibrationAction::SetValue(const std::string& column, int32_t value)
{
    if (column != RfPathRecordKeys::kTxRxCalibrationAction.key && column != RfPathRecordKeys::kPathID.key)
        return false;
    return SetColumnValue(column, value);
}

const RfPathRecordColumns& NDRStateInfo::Columns()
{
    using namespace RfPathRecordKeys;
    static const RfPathRecordColumns c = detail_RfPathRecords::Make(
        "NDRStateInfo", {&kPathID, &kNDRState, &kStartFrequencyKHz, &kStopFrequencyKHz, &kTxRxCalibrationAction});
    return c;
}

const RfPathRecordColumns& NDRStateCalBW::Columns()
{
    using namespace RfPathRecordKeys;
    static const RfPathRecordColumns c =
        detail_RfPathRecords::Make("NDRStateCalBW", {&kPathID, &kNDRState, &kCalibrationBW});
    return c;
}

const RfPathRecordColumns& RfmpathIdcRecord::Columns()
{
    using namespace RfPathRecordKeys;
    static const RfPathRecordColumns c = detail_RfPathRecords::Make(
        "RfmpathIdcRecord",
        {&kPathID, &kIDCPathType, &kValidBWCount, &kBWBitmask, &kXFMRBWCount, &kXFMRBWBitmask});
    return c;
}
