// The Tx handler's thermistor, sub-band and frequency-compensation logs.
#include <algorithm>
#include <vector>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "platform/WinFormat.h"
#include "rzc/RZCTxDataHandlerImpl.h"

// The thermistor reading of the first body with one (inside a body, the last
// section in use that has one); 0 when none has.
uint16_t FindThermistorAdc(const std::list<TxResultBody>& bodies)
{
    for (const TxResultBody& body : bodies) {
        const size_t n = std::min<size_t>(body.SectionCount(), TxResultBody::kSections);
        for (size_t s = n; s-- > 0;)
            if (body.Thermistor(s) != 0)
                return body.Thermistor(s);
    }
    return 0;
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogThermistorAdc(CDataSetCollectionList& list, int32_t runInfoId,
                                                              const std::list<TxResultBody>& bodies)
{
    const uint16_t reading = FindThermistorAdc(bodies);
    if (reading == 0)
        return;
    core_services::WriteDebugLine(platform::WinFormat("\nLogging Therm ADC Value: %u", unsigned(reading)));
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("Measurements: Tx Linearizer Thermistor ADC Read");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->AddReferencedLogId(runInfoId);
    ds->SetResult<unsigned short>(ParamKey("Therm Read"), reading);
    collection->Add(ds);
    list.Add(collection);
}

int32_t RZCTxDataHandler::RZCTxDataHandlerImpl::LogAptSubBandInfo(CDataSetCollectionList& list, int32_t runInfoId,
                                                                  int32_t subBand)
{
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("APT SubBand Info");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->SetParameter<unsigned int>(ParamKey("Sub Band"), static_cast<unsigned int>(subBand));
    ds->AddReferencedLogId(runInfoId);
    collection->Add(ds);
    list.Add(collection);
    return ds->GetId();
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogFrequencyCompensation(CDataSetCollectionList& list,
                                                                      int32_t runInfoId, TxPathStatusMap& status,
                                                                      const std::list<TxResultBody>& bodies)
{
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: Tx Frequency Compensation");
    std::vector<uint8_t> reported;
    bool heading = false;
    for (const TxResultBody& body : bodies) {
        const size_t count = body.SectionCount();
        if (count != 1 && count != 2)
            continue;
        for (size_t s = 0; s < count; ++s) {
            ESCLookupKey key = TxSectionKey(body, s, 0xFFFF);
            size_t channels = body.ChannelCount(s);
            if (channels > TxResultBody::kChannels) {
                core_services::WriteErrorLine(platform::WinFormat(
                    "Tx Frequency Compensation: %u channels reported for signal path %u; 16 are logged",
                    unsigned(channels), body.SignalPath(s)));
                channels = TxResultBody::kChannels;
            }
            for (int pa = int(TxResultBody::kPaStates) - 1; pa >= 0; --pa) {
                if (((body.PaMask(s) >> pa) & 1) == 0)
                    continue;
                if (std::find(reported.begin(), reported.end(), uint8_t(pa)) != reported.end())
                    continue;
                reported.push_back(uint8_t(pa));
                const uint8_t* trailer = body.Trailer(s, size_t(pa));
                size_t rows = trailer[TxResultBody::kTrailerFcompCount];
                if (rows > TxResultBody::kFcompRows) {
                    core_services::WriteErrorLine(platform::WinFormat(
                        "Tx Frequency Compensation: %u rows reported for PA state %d; 8 are logged", unsigned(rows), pa));
                    rows = TxResultBody::kFcompRows;
                }
                if (rows != 0 && !heading) {
                    core_services::WriteDebugLine(platform::WinFormat(
                        "\nLogging FComp Data for Sig Path: %u, Tx Device: %u, Ant path: %u", body.SignalPath(s),
                        unsigned(body.Device(s)), unsigned(body.Antenna(s))));
                    core_services::WriteDebugLine(platform::WinFormat("\t%10s%13s%9s%14s", "PA State", "FComp Index",
                                                                      "Channel", "FComp Offset"));
                    heading = true;
                }
                for (size_t k = 0; k < rows; ++k) {
                    const uint8_t* row = trailer + TxResultBody::kTrailerFcompRows + k * TxResultBody::kFcompRowSize;
                    const uint16_t index = RZCReadField<uint16_t>(row + 2);
                    for (size_t c = 0; c < channels; ++c) {
                        const double offset = static_cast<int8_t>(row[4 + c]) / 10.0;
                        const uint32_t channel = body.Channel(s, c);
                        core_services::WriteDebugLine("\t" + platform::WinFormat("%10d%13u%9u", pa, unsigned(index), channel) +
                                                      platform::WinFormat("%14g", offset));
                        RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
                        ds->AddReferencedLogId(runInfoId);
                        ds->AddReferencedLogId(status[key].dataSetSerial);
                        ds->SetParameter<short>(ParamKey("PA State"), short(pa));
                        ds->SetParameter<unsigned short>(ParamKey("FComp Index"), index);
                        ds->SetParameter<unsigned int>(ParamKey("Channel"), channel);
                        ds->SetResult<double>(ParamKey("FComp Offset"), offset);
                        collection->Add(ds);
                    }
                }
            }
        }
    }
    if (!collection->IsEmpty())
        list.Add(collection);
}
