#include "sweep/EscConsistencyChecks.h"

#include <algorithm>
#include <sstream>

#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"
#include "sweep/BuilderMessage.h"
#include "sweep/ESCParamBlock.h"
#include "sweep/ESCRecordSetters.h"

void ESC_CheckListSizesMatch(size_t sizeA, size_t sizeB, const std::string& nameA, const std::string& nameB,
                             const std::string& context, std::vector<std::string>& errors)
{
    if (sizeA == sizeB)
        return;
    errors.push_back(BuilderMessage("\"", nameA, "\"", " size for ", context, " is not equal to ", "\"", nameB, "\"",
                                    " size. They are ", sizeA, " and ", sizeB, " respectively"));
}

void ESC_CheckFBGainSweptPoints(const std::vector<double>& sweptPoints, const std::vector<int32_t>& gainStates,
                                std::vector<std::string>& errors)
{
    if (sweptPoints.size() != gainStates.size()) {
        errors.push_back(BuilderMessage("\"", "Size of FBGain_Cal_Gain_State_Swpt_List should be ", gainStates.size(),
                                        ". Current value is  ", sweptPoints.size()));
        return;
    }
    if (gainStates.size() < 2)
        return;
    for (size_t i = 0; i + 1 < gainStates.size(); ++i) {
        if (gainStates[i + 1] < gainStates[i]) {
            if (!(sweptPoints[i + 1] < sweptPoints[i]))
                errors.push_back(BuilderMessage("\"", "FB Gain State Swpt value for FB Gain State ", gainStates[i],
                                                " is lesser than FB Gain State Swpt value for FB Gain State ",
                                                gainStates[i + 1]));
        } else if (!(sweptPoints[i + 1] > sweptPoints[i])) {
            errors.push_back(BuilderMessage("\"", "FB Gain State Swpt value for FB Gain State ", gainStates[i],
                                            " is greater than FB Gain State Swpt value for FB Gain State ",
                                            gainStates[i + 1]));
        }
    }
}

namespace detail_EscConsistencyChecks {

enum : uint16_t {
    kXptSwp1 = 2,
    kXptSwp2 = 6,
    kXptSwp3 = 7,
    kXptFreqComp = 8,
    kXptFreqCompStagger = 11,
    kXptPinCal = 15,
    kIntCalXptSwp1 = 106,
    kIntCalXptSwp3 = 108,
};

class Builder {
public:
    explicit Builder(const ESCParamBlock& block) : m_block(block) {}

    bool Present(uint16_t type) const { return ESC_FindSweepParamsByType(type, m_block) < m_block.sweeps.size(); }
    const ESCClassicCheckValues& Of(uint16_t type) const
    {
        return m_block.sweeps[ESC_FindSweepParamsByType(type, m_block)].classicChecks;
    }
    // The item's kind and sweep A (and B when given); the rest is set by the caller.
    ESCCrossSweepCheck& Item(int32_t kind, uint16_t typeA, int32_t typeB = -1)
    {
        m_item.Kind = kind;
        m_item.SweepTypeA = typeA;
        m_item.IndexA = ESC_FindSweepParamsByType(typeA, m_block);
        if (typeB >= 0) {
            m_item.SweepTypeB = static_cast<uint16_t>(typeB);
            m_item.IndexB = ESC_FindSweepParamsByType(static_cast<uint16_t>(typeB), m_block);
        }
        return m_item;
    }
    void Append() { m_out.push_back(m_item); }
    std::vector<ESCCrossSweepCheck> Take() { return std::move(m_out); }

    // One kind-7 item per non-empty power list of the sweep.
    void PowerLists(uint16_t type, const char* const names[3])
    {
        const ESCClassicCheckValues& v = Of(type);
        const std::string* lists[3] = {&v.EptMeasPwrList, &v.EptCalcPwrList, &v.EtMeasPwrList};
        for (int k = 0; k < 3; ++k) {
            if (lists[k]->empty())
                continue;
            ESCCrossSweepCheck& c = Item(7, type, type);
            c.ListA = *lists[k];
            c.NameA = names[k];
            Append();
        }
    }
    // One kind-1 item per power list that both sweeps give.
    void PowerPairs(uint16_t typeA, const char* const namesA[3], uint16_t typeB, const char* const namesB[3])
    {
        const ESCClassicCheckValues& a = Of(typeA);
        const ESCClassicCheckValues& b = Of(typeB);
        const std::string* listsA[3] = {&a.EptMeasPwrList, &a.EptCalcPwrList, &a.EtMeasPwrList};
        const std::string* listsB[3] = {&b.EptMeasPwrList, &b.EptCalcPwrList, &b.EtMeasPwrList};
        for (int k = 0; k < 3; ++k) {
            if (listsA[k]->empty() || listsB[k]->empty())
                continue;
            ESCCrossSweepCheck& c = Item(1, typeA, typeB);
            c.ListA = *listsA[k];
            c.ListB = *listsB[k];
            c.NameA = namesA[k];
            c.NameB = namesB[k];
            Append();
        }
    }
    void Lists(int32_t kind, uint16_t typeA, uint16_t typeB, const std::string& listA, const std::string& listB,
               const char* nameA, const char* nameB)
    {
        ESCCrossSweepCheck& c = Item(kind, typeA, typeB);
        c.ListA = listA;
        c.ListB = listB;
        c.NameA = nameA;
        c.NameB = nameB;
        Append();
    }

private:
    const ESCParamBlock& m_block;
    ESCCrossSweepCheck m_item;
    std::vector<ESCCrossSweepCheck> m_out;
};

const char* const kSwp2Names[3] = {"EPT_Swp2_Meas_Pwr_List", "EPT_Swp2_Calc_Pwr_List", "ET_Swp2_Meas_Pwr_List"};
const char* const kSwp3Names[3] = {"EPT_Swp3_Meas_Pwr_List", "EPT_Swp3_Calc_Pwr_List", "ET_Swp3_Meas_Pwr_List"};
const char* const kFcompNames[3] = {"EPT_Fcomp_Meas_Pwr_List", "EPT_Fcomp_Calc_Pwr_List", "ET_Fcomp_Meas_Pwr_List"};
const char* const kStaggerNames[3] = {"EPT Meas power", "EPT Calc power", "ET Meas power"};

} // namespace detail_EscConsistencyChecks

std::vector<ESCCrossSweepCheck> ESC_BuildCrossSweepChecks(const ESCParamBlock& block)
{
    using namespace detail_EscConsistencyChecks;
    Builder b(block);
    const bool swp1 = b.Present(kXptSwp1), swp2 = b.Present(kXptSwp2), swp3 = b.Present(kXptSwp3);
    if (swp1) {
        ESCCrossSweepCheck& c = b.Item(5, kXptSwp1, kXptSwp1);
        c.ValueA = b.Of(kXptSwp1).Ref_Channel;
        c.ListA = b.Of(kXptSwp1).ChannelList;
        c.NameA = "Ref_Channel";
        c.NameB = " XPT_Swp1_Channel_List";
        b.Append();
    }
    if (b.Present(kIntCalXptSwp1)) {
        ESCCrossSweepCheck& c = b.Item(10, kIntCalXptSwp1);
        c.ListA = b.Of(kIntCalXptSwp1).Tx_Int_Cal_Power_List;
        c.NameA = "Tx_Int_Cal_Power_List";
        b.Append();
    }
    if (b.Present(kXptPinCal) && swp1) {
        const ESCClassicCheckValues& pin = b.Of(kXptPinCal);
        const ESCClassicCheckValues& one = b.Of(kXptSwp1);
        ESCCrossSweepCheck& c = b.Item(9, kXptPinCal, kXptSwp1);
        c.ValueA = pin.IqGain;
        c.ValueB = one.IqGain;
        c.NameA = "XPT_PinCal_Swp_IQ_Gain";
        c.NameB = "XPT_Swp1_IQ_Gain";
        b.Append();
        ESCCrossSweepCheck& d = b.Item(9, kXptPinCal, kXptSwp1);
        d.ValueA = pin.EnvScale;
        d.ValueB = one.EnvScale;
        d.NameA = "XPT_PinCal_Swp_Env_Scale";
        d.NameB = "XPT_Swp1_Env_Scale";
        b.Append();
    }
    if (swp2 && swp1)
        b.Lists(0, kXptSwp2, kXptSwp1, b.Of(kXptSwp2).ChannelList, b.Of(kXptSwp1).ChannelList,
                "XPT_Swp2_Channel_List", "XPT_Swp1_Channel_List");
    if (swp2)
        b.PowerLists(kXptSwp2, kSwp2Names);
    if (swp3) {
        ESCCrossSweepCheck& c = b.Item(5, kXptSwp3, kXptSwp3);
        c.ValueA = b.Of(kXptSwp3).Ref_Channel;
        c.ListA = b.Of(kXptSwp3).ChannelList;
        c.NameA = "ref channel and channel list";
        b.Append();
        b.PowerLists(kXptSwp3, kSwp3Names);
        if (swp2)
            b.PowerPairs(kXptSwp3, kSwp3Names, kXptSwp2, kSwp2Names);
        if (swp1)
            b.Lists(0, kXptSwp3, kXptSwp1, b.Of(kXptSwp3).ChannelList, b.Of(kXptSwp1).ChannelList,
                    "XPT_Swp3_Channel_List", "XPT_Swp1_Channel_List");
    }
    if (b.Present(kIntCalXptSwp3)) {
        ESCCrossSweepCheck& c = b.Item(10, kIntCalXptSwp3);
        c.ListA = b.Of(kIntCalXptSwp3).Tx_Int_Cal_Power_List;
        c.NameA = "Tx_Int_Cal_Power_List";
        b.Append();
    }
    if (b.Present(kXptFreqComp)) {
        const ESCClassicCheckValues& f = b.Of(kXptFreqComp);
        b.Lists(4, kXptFreqComp, kXptFreqComp, f.RefChannelList, f.TxChannelList, "Ref_Channel and Tx_Channel_List",
                "Tx_Channel_List");
        b.Lists(4, kXptFreqComp, kXptFreqComp, f.RefChannelList, f.RxChannelList, "Ref_Channel", "Rx_Channel_List");
        b.PowerLists(kXptFreqComp, kFcompNames);
        if (swp2)
            b.PowerPairs(kXptFreqComp, kFcompNames, kXptSwp2, kSwp2Names);
        if (swp1)
            b.Lists(0, kXptFreqComp, kXptSwp1, f.RefChannelList, b.Of(kXptSwp1).ChannelList,
                    "XPT_Fcomp_Ref_Channel_List", "XPT_Swp1_Channel_List");
    }
    if (b.Present(kXptFreqCompStagger)) {
        const ESCClassicCheckValues& f = b.Of(kXptFreqCompStagger);
        b.Lists(4, kXptFreqCompStagger, kXptFreqCompStagger, f.RefChannelList, f.TxChannelList, "Ref_Channel_List",
                "Tx_Channel_List");
        b.Lists(4, kXptFreqCompStagger, kXptFreqCompStagger, f.RefChannelList, f.RxChannelList, "Ref_Channel_List",
                "Rx_Channel_List");
        b.PowerLists(kXptFreqCompStagger, kStaggerNames);
        if (swp2)
            b.PowerPairs(kXptFreqCompStagger, kStaggerNames, kXptSwp2, kSwp2Names);
        if (swp1)
            b.Lists(0, kXptFreqCompStagger, kXptSwp1, f.RefChannelList, b.Of(kXptSwp1).ChannelList, "channel list",
                    "XPT_Swp1_Channel_List");
    }
    return b.Take();
}

void RecordRsbCalElement(RsbCalRequest& request)
{
    const std::string key = BuilderMessage("ESC_RxRSB_Validation", unsigned(request.KeyIndex), unsigned(request.Tech));
    IGlobalRepository* repo = GetGlobalRepository();
    if (repo == nullptr)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    " Not able to get GlobalRespostory Pointer\nRecordRsbCalElement");
    std::vector<RsbCalElement> elements;
    if (repo->HasKey(key))
        repo->GetItem(key, elements);
    size_t total = elements.size();
    if (request.Mode == 2 || request.Mode == 3)
        BuilderDebug(BuilderMessage("RecordRsbCalElement", "\n \n rsb cal: tech: ", unsigned(request.Tech),
                                    "\n total request calibrat item from global: ", total));
    if (request.Mode != 3) {
        const size_t items = std::min<size_t>(request.ItemCount, request.Items.size());
        for (uint8_t d = 0; d < 8; ++d) {
            if (!(request.DeviceMask & (1u << d)))
                continue;
            for (size_t i = 0; i < items; ++i) {
                const RsbCalElement e{request.CalType, d, request.Items[i]};
                if (std::find(elements.begin(), elements.end(), e) == elements.end()) {
                    elements.push_back(e);
                    ++total;
                }
            }
        }
        if (repo->HasKey(key))
            repo->RemoveValue(key);
        repo->SetContainerItem(key, elements, 3);
    }
    request.ElementCount = static_cast<uint16_t>(total);
}
