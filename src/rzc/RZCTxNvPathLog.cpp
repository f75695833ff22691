// The Tx handler's NV ID report and path information logs.
#include <map>
#include <vector>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "keys/RadioSetupKeys.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"
#include "rzc/RZCTxDataHandlerImpl.h"
#include "rzc/TxStatusTexts.h"

void RZCTxDataHandler::RZCTxDataHandlerImpl::LogTxNvId(CDataSetCollectionList& list, int32_t runInfoId,
                                                       const std::list<TxResultBody>& bodies,
                                                       std::vector<std::string>& errors)
{
    const TxResultBody* found = nullptr;
    for (const TxResultBody& body : bodies)
        if (body.NvId() != 1) {
            found = &body;
            break;
        }
    if (found == nullptr)
        return;
    const uint16_t nvId = found->NvId();
    core_services::WriteDebugLine(platform::WinFormat("\nTx NV ID:%u", unsigned(nvId)));

    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("Tx NV ID");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->AddReferencedLogId(runInfoId);
    ParamKey key = RadioSetupKeys::kNVItemID;
    ds->SetResultWithLowerLimit<unsigned long>(key, static_cast<unsigned long>(nvId), 20000ul, 624);
    collection->Add(ds);
    list.Add(collection);

    if (nvId != 0) {
        AppendRzcNvId(nvId);
    } else {
        const std::string text = "NV generation failed. NV writing requested, but no NVID returned.";
        core_services::WriteErrorLine(text);
        errors.push_back(text);
    }
}

TxPathStatusMap RZCTxDataHandler::RZCTxDataHandlerImpl::LogPathInfo(CDataSetCollectionList& list, int32_t runInfoId,
                                                                    const std::list<TxResultBody>& bodies,
                                                                    std::vector<std::string>& errors)
{
    ParamKey device("Tx Device"), signalPath("Signal Path"), antenna("Antenna Path"), pll("Pll Id"), status("Status");
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("Path Info");
    TxPathStatusMap map;
    bool pllPresent = false;
    for (size_t s = 0; s < TxResultBody::kSections; ++s)
        for (const TxResultBody& body : bodies) {
            const uint8_t kind = body.Kind(s);
            if (kind == 2)
                pllPresent = true;
            if (body.IsEmptySection(s))
                continue;
            TxPathStatus& entry = map[TxSectionKey(body, s, kind == 2 ? body.PllId(s) : 0xFFFF)];
            entry.status = uint8_t(entry.status | body.Status(s));
            entry.kind = kind;
        }
    for (auto& [key, entry] : map) {
        RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
        ds->AddReferencedLogId(runInfoId);
        ds->SetParameter<unsigned int>(signalPath, key.SignalPath());
        ds->SetParameter<unsigned short>(device, key.field[2]);
        ds->SetParameter<unsigned short>(antenna, key.field[3]);
        if (pllPresent)
            ds->SetParameter<unsigned short>(pll, key.field[4]);
        ds->SetResultWithUpperLimit<short>(status, short(entry.status), short(0), 624);
        if (entry.status != 0) {
            const std::string statusText = GetXptStatusText(entry.status);
            ds->SetResult<std::string>(ParamKey("Error Code"), statusText);
            const std::string text = platform::WinFormat(
                "Tx Linearizer Sweep failure. RFM path ( Sig: %u, Dev: %u, Ant: %u ).Cal Status: %u (= %s )",
                key.SignalPath(), unsigned(key.field[2]), unsigned(key.field[3]), unsigned(entry.status),
                statusText.c_str());
            core_services::WriteErrorLine(text);
            errors.push_back(text);
        }
        entry.dataSetSerial = ds->GetId();
        collection->Add(ds);
    }
    list.Add(collection);
    return map;
}

int32_t RZCTxDataHandler::RZCTxDataHandlerImpl::LogPathInfoRecord(CDataSetCollectionList& list, ESCLookupKey key,
                                                                  uint16_t ndrState, TxPathStatus status,
                                                                  int32_t runInfoId)
{
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("Path Info");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->AddReferencedLogId(runInfoId);
    ds->SetParameter<unsigned int>(ParamKey("Signal Path"), key.SignalPath());
    ds->SetParameter<unsigned short>(ParamKey("Tx Device"), key.field[2]);
    ds->SetParameter<unsigned short>(ParamKey("Antenna Path"), key.field[3]);
    ds->SetParameter<unsigned short>(ParamKey("NDR State"), ndrState);
    if (status.kind == 2)
        ds->SetParameter<unsigned short>(ParamKey("PLL ID"), key.field[4]);
    ds->SetResultWithUpperLimit<short>(ParamKey("Status"), short(status.status), short(0), 624);
    if (status.status != 0)
        ds->SetResult<std::string>(ParamKey("Error Code"), GetXptStatusText(status.status));
    const int32_t id = ds->GetId();
    collection->Add(ds);
    if (!collection->IsEmpty())
        list.Add(collection);
    return id;
}

bool RZCTxDataHandler::GetAptCalTimeDetails(int32_t key, txCalTimeDetailsType& details)
{
    IGlobalRepository* repo = GetGlobalRepository();
    if (!repo->HasKey("AptCalTimeDetailsMap"))
        return false;
    std::map<int32_t, txCalTimeDetailsType> map;
    repo->GetItem("AptCalTimeDetailsMap", map);
    repo->RemoveValue("AptCalTimeDetailsMap");
    bool found = false;
    const auto it = map.find(key);
    if (it != map.end()) {
        details = it->second;
        map.erase(it);
        found = true;
    }
    if (!map.empty())
        repo->SetContainerItem("AptCalTimeDetailsMap", map, 3);
    return found;
}
