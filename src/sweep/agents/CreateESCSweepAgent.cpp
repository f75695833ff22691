#include "sweep/agents/CreateESCSweepAgent.h"

#include <map>

#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/agents/CESCSweepAgentAPTFreqCompListMode.h"
#include "sweep/agents/CESCSweepAgentLinearizer.h"
#include "sweep/agents/CESCSweepAgentSeqCalConnected_Tx_Linearizer.h"
#include "sweep/agents/CESCSweepAgentXPT1.h"
#include "sweep/agents/CESCSweepAgentXPT2.h"
#include "sweep/agents/CESCSweepAgentRefCal.h"
#include "sweep/agents/CESCSweepAgentSCell.h"
#include "sweep/agents/CESCSweepAgentXPT3.h"
#include "sweep/agents/CESCSweepAgentXPTFreqComp.h"
#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2_MatrixMode.h"
#include "sweep/agents/CESCSweepAgentSeqCalIP2.h"
#include "sweep/agents/CESCSweepAgentSeqCalRxTriggerConnected_V2.h"
#include "sweep/agents/CESCSweepAgentSeqCalXO.h"
#include "sweep/agents/CESCSweepAgentIntraFreqComp.h"
#include "sweep/agents/CESCSweepAgentMBRxFreqComp.h"

namespace detail_CreateESCSweepAgent {

std::map<std::string, ESCSweepAgentCreator>& Creators()
{
    // The agent classes of this library register here as they are built.
    static std::map<std::string, ESCSweepAgentCreator> creators = {
        {"CESCSweepAgentAPTFreqComp", [] { return std::make_shared<CESCSweepAgentAPTFreqComp>(); }},
        {"CESCSweepAgentAPTFreqCompListMode", [] { return std::make_shared<CESCSweepAgentAPTFreqCompListMode>(); }},
        {"CESCSweepAgentLinearizer", [] { return std::make_shared<CESCSweepAgentLinearizer>(); }},
        {"CESCSweepAgentXPT1", [] { return std::make_shared<CESCSweepAgentXPT1>(); }},
        {"CESCSweepAgentXPT2", [] { return std::make_shared<CESCSweepAgentXPT2>(); }},
        {"CESCSweepAgentXPT3", [] { return std::make_shared<CESCSweepAgentXPT3>(); }},
        {"CESCSweepAgentRefCal", [] { return std::make_shared<CESCSweepAgentRefCal>(); }},
        {"CESCSweepAgentMBTxRefCal", [] { return std::make_shared<CESCSweepAgentMBTxRefCal>(); }},
        {"CESCSweepAgentMBRxFreqComp", [] { return std::make_shared<CESCSweepAgentMBRxFreqComp>(); }},
        {"CESCSweepAgentIntraFreqComp", [] { return std::make_shared<CESCSweepAgentIntraFreqComp>(); }},
        {"CESCSweepAgentMBIntraFreqComp", [] { return std::make_shared<CESCSweepAgentMBIntraFreqComp>(); }},
        {"CESCSweepAgentSCell", [] { return std::make_shared<CESCSweepAgentSCell>(); }},
        {"CESCSweepAgentSCellListMode", [] { return std::make_shared<CESCSweepAgentSCellListMode>(); }},
        {"CESCSweepAgentXPTFreqComp", [] { return std::make_shared<CESCSweepAgentXPTFreqComp>(); }},
        {"CESCSweepAgentXPTFreqCompListMode", [] { return std::make_shared<CESCSweepAgentXPTFreqCompListMode>(); }},
        {"CESCSweepAgentSeqCalConnected_V2", [] { return std::make_shared<CESCSweepAgentSeqCalConnected_V2>(); }},
        {"CESCSweepAgentSeqCalConnected_Tx_Linearizer",
         [] { return std::make_shared<CESCSweepAgentSeqCalConnected_Tx_Linearizer>(); }},
        {"CESCSweepAgentSeqCalConnected_V2_MatrixMode",
         [] { return std::make_shared<CESCSweepAgentSeqCalConnected_V2_MatrixMode>(); }},
        {"CESCSweepAgentSeqCalIP2", [] { return std::make_shared<CESCSweepAgentSeqCalIP2>(); }},
        {"CESCSweepAgentSeqCalRxTriggerConnected_V2",
         [] { return std::make_shared<CESCSweepAgentSeqCalRxTriggerConnected_V2>(); }},
        {"CESCSweepAgentSeqCalXO", [] { return std::make_shared<CESCSweepAgentSeqCalXO>(); }},
    };
    return creators;
}

TE_Capabilities ReadCapabilities()
{
    TE_Capabilities caps;
    CRFCalCleanMeasurementManagerFactory::getObject()->Get_TE_Capabilities(caps);
    return caps;
}

const ESCSweepParams* FirstEntry(const CESCParams* params)
{
    if (params == nullptr || params->paramBlock.sweeps.empty())
        return nullptr;
    return &params->paramBlock.sweeps.front();
}

} // namespace detail_CreateESCSweepAgent

ESCSweepAgentCreator RegisterESCSweepAgentClass(const std::string& className, ESCSweepAgentCreator creator)
{
    auto& creators = detail_CreateESCSweepAgent::Creators();
    ESCSweepAgentCreator previous;
    const auto it = creators.find(className);
    if (it != creators.end()) {
        previous = std::move(it->second);
        creators.erase(it);
    }
    if (creator)
        creators.emplace(className, std::move(creator));
    return previous;
}

std::string ESCSweepAgentClassFor(uint32_t sweepType, CESCParams* params)
{
    using detail_CreateESCSweepAgent::ReadCapabilities;
    const ESCSweepParams* first = detail_CreateESCSweepAgent::FirstEntry(params);
    const RZCRxCommonOptions none{};
    const RZCRxCommonOptions& options = first != nullptr ? first->rxOptions : none;
    switch (sweepType) {
    case 0:
    case 1:
        return "CESCSweepAgentLinearizer";
    case 2:
        return "CESCSweepAgentXPT1";
    case 3:
    case 4:
    case 10:
        return ReadCapabilities().listModeSupport != 0 ? "CESCSweepAgentAPTFreqCompListMode" : "CESCSweepAgentAPTFreqComp";
    case 6:
    case 107:
        return "CESCSweepAgentXPT2";
    case 7:
        return "CESCSweepAgentXPT3";
    case 8:
    case 11:
        return ReadCapabilities().listModeSupport != 0 ? "CESCSweepAgentXPTFreqCompListMode" : "CESCSweepAgentXPTFreqComp";
    case 14:
        return "CESCSweepAgentIntraFreqComp";
    case 100:
        return "CESCSweepAgentRefCal";
    case 110:
        return "CESCSweepAgentMBRxFreqComp";
    case 113:
        return ReadCapabilities().listModeSupport != 0 ? "CESCSweepAgentSCellListMode" : "CESCSweepAgentSCell";
    case 114:
        return "CESCSweepAgentMBIntraFreqComp";
    case 115:
        return "CESCSweepAgentMBTxRefCal";
    case 1000: {
        if (options.Enable_PRx_RSB != 0 || options.Enable_DRx_RSB != 0)
            return "CESCSweepAgentSeqCalFDRxRSB";
        const TE_Capabilities caps = ReadCapabilities();
        if (options.Enable_Rx_Trigger_Cal != 0 && caps.rxTriggerCalSupport != 0)
            return "CESCSweepAgentSeqCalRxTriggerConnected";
        if (caps.listModeSupport != 0 || options.Enable_Sweep_Mode == 0)
            return "CESCSweepAgentSeqCalConnected";
        return "CESCSweepAgentSeqCalConnectedMatrixMode";
    }
    case 1001: {
        // The per-path settings that the all-wildcard key finds in entry 0;
        // without such an entry the plain unconnected agent serves.
        if (params != nullptr && !params->paramBlock.sweeps.empty()) {
            ESCLookupMap<RZCTxSweepParams>& paths = params->paramBlock.sweeps.front().pathParams;
            if (paths.FindMatching(ESCLookupKey::Wildcard()) && paths.Current() != nullptr) {
                const RZCTxCommonOptions& tx = paths.Current()->txOptions;
                if (tx.Enable_PRx_IP2Cal != 0 || tx.Enable_DRx_IP2Cal != 0)
                    return "CESCSweepAgentSeqCalIP2";
            }
        }
        return "CESCSweepAgentSeqCalUnconnected";
    }
    case 1002:
        return "CESCSweepAgentSeqCalXPT0";
    case 1003: {
        // The connected-XPT capability is the capability record's flag 12.
        const TE_Capabilities caps = ReadCapabilities();
        return caps.listModeSupport != 0 && caps.featureFlag12 != 0 ? "CESCSweepAgentSeqCalXPT"
                                                                          : "CESCSweepAgentSeqCalUnconnected";
    }
    case 1004:
    case 2004:
        return "CESCSweepAgentSeqCalXO";
    case 1005:
        return "CESCSweepAgentSeqCalSegmentLengthDiscovery";
    case 1006:
        return "CESCSweepAgentSeqCalNr5G";
    case 2000: {
        const TE_Capabilities caps = ReadCapabilities();
        if (options.Enable_Rx_Trigger_Cal != 0 && caps.rxTriggerCalSupport != 0)
            return "CESCSweepAgentSeqCalRxTriggerConnected_V2";
        if (caps.listModeSupport != 0 || options.Enable_Sweep_Mode == 0)
            return "CESCSweepAgentSeqCalConnected_V2";
        return "CESCSweepAgentSeqCalConnected_V2_MatrixMode";
    }
    case 2001:
        return "CESCSweepAgentSeqCalUnconnected_V2";
    case 2002:
        return "CESCSweepAgentSeqCalSegmentLengthDiscovery_V2";
    case 2003:
        return "CESCSweepAgentSeqCalIDC";
    case 2005:
        return "CESCSweepAgentSeqCalConnected_Tx_Linearizer";
    default:
        return std::string();
    }
}

std::shared_ptr<CESCSweepAgentInterface>& CreateESCSweepAgent(std::shared_ptr<CESCSweepAgentInterface>& out,
                                                              uint32_t sweepType, CESC* test, CESCParams* params)
{
    std::string text = ESC_SweepTypeName(int32_t(sweepType)) + " is handled by ";
    out.reset();
    const std::string className = ESCSweepAgentClassFor(sweepType, params);
    IUIManager* ui = GetUIManager();
    if (!className.empty()) {
        auto& creators = detail_CreateESCSweepAgent::Creators();
        const auto it = creators.find(className);
        if (it != creators.end())
            out = it->second();
        else if (ui != nullptr)
            ui->WriteDebug("Sweep agent " + className + " is not available in this build", true);
    }
    if (out) {
        out->m_pESC = test;
        text += out->GetAgentName();
    } else {
        text += "Measurement Handler";
    }
    if (ui != nullptr)
        ui->WriteDebug(text, true);
    return out;
}
