#include "sweep/CSequenceBuilderIDC.h"

#include <cmath>
#include <cstring>

#include "base/CApplicationException.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/IDCCalPathSource.h"

namespace detail_CSequenceBuilderIDC {

constexpr const char* kWhere = "CSequenceBuilderIDC::AddIDCSegment";

template <typename T>
void Put(uint8_t* b, size_t off, T v)
{
    std::memcpy(b + off, &v, sizeof(T));
}

// Bit b for each bandwidth type b (0 to 15); false for any other value.
bool BandwidthMask(const std::vector<int32_t>& types, uint16_t& mask)
{
    mask = 0;
    for (int32_t t : types) {
        if (t < 0 || t > 15)
            return false;
        mask = uint16_t(mask | (1u << t));
    }
    return true;
}

template <typename L>
std::vector<int32_t> AsTypes(const L& list)
{
    return std::vector<int32_t>(list.begin(), list.end());
}

// Layout of one section kind: where each field sits (npos: not in the kind).
struct SectionLayout {
    size_t size, lna, mask, action, freqPresent, bwPresent, lnaPresent, rgiPresent, rgi, freqCount, freqs, lnaCount, lnas,
        bwCount, bws, reserved;
};
constexpr size_t kNone = size_t(-1);
constexpr SectionLayout kIp2{82, kNone, 1, 3, 4, 5, kNone, 76, 77, 6, 7, kNone, kNone, 27, 28, 78};
constexpr SectionLayout kTxRsb{82, kNone, 1, 3, 4, 5, kNone, 6, 7, 8, 9, kNone, kNone, 29, 30, 78};
constexpr SectionLayout kRxRsb{88, 1, 2, 4, 5, 6, 7, 82, 83, 8, 9, 29, 30, 33, 34, 84};

bool FillSection(const IDCSectionParams& p, const SectionLayout& l, uint8_t version, uint8_t* s, const char* name,
                 std::string& error)
{
    if (p.Freq_List_KHz.size() > IDCBlock::kMaxFrequencies || p.BW_List_KHz.size() > IDCBlock::kMaxBandwidths ||
        (l.lnaCount != kNone && p.LNA_Gain_State_List.size() > IDCBlock::kMaxLna)) {
        error = BuilderMessage(name, " lists exceed the block: ", p.Freq_List_KHz.size(), " frequencies (at most ",
                               IDCBlock::kMaxFrequencies, "), ", p.BW_List_KHz.size(), " bandwidths (at most ",
                               IDCBlock::kMaxBandwidths, "), ", p.LNA_Gain_State_List.size(), " LNA gain states (at most ",
                               IDCBlock::kMaxLna, "). ");
        return false;
    }
    bool enabled = false;
    s[l.action] = p.Action_Mask;
    enabled = enabled || p.Action_Mask != 0;
    if (l.lnaCount != kNone && !p.LNA_Gain_State_List.empty()) {
        s[l.lnaPresent] = 1;
        s[l.lnaCount] = uint8_t(p.LNA_Gain_State_List.size());
        enabled = true;
    }
    if (version == 0) {
        uint16_t mask = 0;
        if (!BandwidthMask(AsTypes(p.BW_List_KHz), mask)) {
            error = BuilderMessage(name, " bandwidth types must lie in 0..15. ");
            return false;
        }
        Put<uint16_t>(s, l.mask, mask);
        enabled = enabled || mask != 0;
        if (l.lna != kNone && !p.LNA_Gain_State_List.empty())
            s[l.lna] = uint8_t(p.LNA_Gain_State_List.front());
    } else {
        if (!p.Freq_List_KHz.empty()) {
            s[l.freqPresent] = 1;
            s[l.freqCount] = uint8_t(p.Freq_List_KHz.size());
            for (size_t i = 0; i < p.Freq_List_KHz.size(); ++i)
                Put<uint32_t>(s, l.freqs + 4 * i, p.Freq_List_KHz[i]);
            enabled = true;
        }
        if (!p.BW_List_KHz.empty()) {
            s[l.bwPresent] = 1;
            s[l.bwCount] = uint8_t(p.BW_List_KHz.size());
            for (size_t i = 0; i < p.BW_List_KHz.size(); ++i)
                Put<uint32_t>(s, l.bws + 4 * i, p.BW_List_KHz[i]);
            enabled = true;
        }
        if (l.lnas != kNone)
            for (size_t i = 0; i < p.LNA_Gain_State_List.size(); ++i)
                s[l.lnas + i] = uint8_t(p.LNA_Gain_State_List[i]);
        s[l.rgi] = p.RGI;
        if (p.RGI != 255) {
            s[l.rgiPresent] = 1;
            enabled = true;
        }
        Put<uint32_t>(s, l.reserved, p.Reserved);
    }
    if (enabled)
        s[0] = 1;
    return true;
}

} // namespace detail_CSequenceBuilderIDC

bool CSequenceBuilderIDC::FillIDCCalTypeSections(const IDCParamRecord& r, uint8_t* out, uint8_t& anyEnabled, std::string& error)
{
    using namespace detail_CSequenceBuilderIDC;
    const uint8_t v = r.IDC_Version;
    if (r.calType.Enable_JRF_IDC) {
        uint8_t* j = out + IDCBlock::kJrf;
        uint16_t mask = 0;
        if (!BandwidthMask(r.jrf.BW_Type_List, mask)) {
            error = "JRF_IDC BW_Type_List values must lie in 0..15. ";
            return false;
        }
        j[1] = r.jrf.LNA_Gain_State;
        Put<uint16_t>(j, 2, mask);
        j[4] = r.jrf.Action_Mask;
        if (r.jrf.LNA_Gain_State != 255 || mask != 0 || r.jrf.Action_Mask != 0)
            j[0] = 1;
    }
    if (!FillSection(r.rxRsb, kRxRsb, v, out + IDCBlock::kRxRsb, "Rx_RSB_IDC", error) ||
        !FillSection(r.ip2, kIp2, v, out + IDCBlock::kIp2, "IP2_IDC", error) ||
        !FillSection(r.txRsb, kTxRsb, v, out + IDCBlock::kTxRsb, "Tx_RSB_IDC", error) ||
        !FillSection(r.caRxRsb, kRxRsb, v, out + IDCBlock::kCaRxRsb, "CA_Rx_RSB_IDC", error))
        return false;
    anyEnabled = (out[IDCBlock::kJrf] | out[IDCBlock::kRxRsb] | out[IDCBlock::kIp2] | out[IDCBlock::kTxRsb] |
                  out[IDCBlock::kCaRxRsb]) != 0
                     ? 1
                     : 0;
    return true;
}

bool CSequenceBuilderIDC::HasIDCCalPath(int32_t technology, int32_t band, uint8_t subBand, int32_t type, uint8_t& check)
{
    const int first = subBand == 255 ? 0 : subBand;
    const int last = subBand == 255 ? 3 : subBand;
    bool answered = false;
    for (int sb = first; sb <= last; ++sb) {
        try {
            const int32_t n = QueryIDCCalPathsFromRFCRepository(technology, band, uint8_t(sb), type);
            answered = true;
            if (n > 0)
                return true;
        } catch (const CApplicationException&) {
            if (sb == last && !answered) {
                check = 0;
                return true;
            }
        }
    }
    return false;
}

uint16_t CSequenceBuilderIDC::GetIDCCalTypeMask(int32_t technology, int32_t band, uint8_t subBand, IDCParamRecord& r)
{
    struct Kind {
        uint8_t enabled;
        int32_t queryType;
        uint16_t bit;
    };
    const Kind kinds[] = {{r.calType.Enable_JRF_IDC, 2, 4},
                          {r.calType.Enable_IP2_IDC, 3, 8},
                          {r.calType.Enable_Rx_RSB_IDC, 1, 2},
                          {r.calType.Enable_Tx_RSB_IDC, 0, 1},
                          {r.calType.Enable_CA_Rx_RSB_IDC, 5, 16}};
    uint16_t mask = 0;
    bool usable = true;
    for (const Kind& k : kinds) {
        if (!k.enabled)
            continue;
        if (r.Enable_CommonCal_Check)
            usable = HasIDCCalPath(technology, band, subBand, k.queryType, r.Enable_CommonCal_Check);
        if (usable)
            mask = uint16_t(mask | k.bit);
    }
    return mask;
}

void CSequenceBuilderIDC::AddIDCSegment(SweepContext context, IDCSweepBand band, sweep& sw, std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderIDC;
    using namespace SweepSlot;
    if (!band.params.FindMatching(IDCDefaultKey())) {
        errors.push_back(BuilderMessage("Default IDC parameters are not found for Band: ", band.band,
                                        " SubBand: ", int(band.subBand), " :: ", kWhere));
        return;
    }
    IDCParamRecord d = *band.params.Current();
    const size_t n = band.params.Size() - 1;
    if (d.IDC_Version >= 2) {
        errors.push_back(BuilderMessage("IDC Vesrion don't support, please confirm paramter rightly set", ":: ", kWhere));
        return;
    }
    if (d.Freq_MHz.empty()) {
        errors.push_back(BuilderMessage("Empty Freq_MHz list in the default IDC parameters. :: ", kWhere));
        return;
    }
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CalSeqSegmentHeader_Init(s);
    CRZCSegmentHandler::InitIDCSeqData(s, int32_t(n));
    if (!s.idcSeqData || s.idcEntries.size() != n) {
        errors.push_back(BuilderMessage("The IDC block could not be allocated. :: ", kWhere));
        return;
    }
    s.bytes[0] = 1;
    s.bytes[1] = 0;
    s.bytes[2] = 1;
    s.Set<uint16_t>(kSegDuration, d.Enable_Delayed_Response == 1 ? 0 : 60000);
    s.bytes[16] = 1;
    s.Set<uint32_t>(kSegBuildHeader, kHeader);
    s.Set<uint16_t>(kSegBuildCode, IDCBlock::kActivityCode);
    s.Set<int32_t>(kSegBuildId, int32_t(uint32_t(context.segmentNumber) & 0xFFFF));
    s.bytes[kSegBuildParallel] = 0;

    // Common data and the default record's sections.
    uint8_t* b = s.idcSeqData->bytes;
    Put<uint16_t>(b, 0, uint16_t(context.technology));
    Put<uint16_t>(b, 2, uint16_t(context.band));
    b[4] = context.subBand;
    const uint32_t ulKHz = uint32_t(int64_t(std::trunc(d.Freq_MHz.front() * 1000.0)));
    Put<uint32_t>(b, 5, ulKHz);
    const int bandType = CBandHelper::BandNumberToBandType(context.band, context.technology);
    const uint64_t dlHz = CBandHelper::ULFrequencyToDLFrequency(bandType, uint64_t(ulKHz) * 1000u);
    Put<uint32_t>(b, 9, uint32_t(dlHz / 1000u));
    Put<uint16_t>(b, 13, GetIDCCalTypeMask(context.technology, context.band, context.subBand, d));
    b[15] = d.Use_Cal_Params;
    b[16] = d.IDC_Version;
    std::string error;
    uint8_t any = 0;
    if (!FillIDCCalTypeSections(d, b + IDCBlock::kSections, any, error)) {
        errors.push_back(BuilderMessage(error, ":: ", kWhere));
        return;
    }
    b[17] = any;

    if (n >= 1) {
        b[IDCBlock::kEntriesPresent] = 1;
        const ESCLookupKey wild = IDCDefaultKey();
        size_t filled = 0;
        for (auto& [key, record] : band.params.Entries()) {
            // Entries that accept the default key hold the default settings,
            // not a path's.
            if (wild.Matches(key))
                continue;
            if (filled < n) {
                uint8_t* e = s.idcEntries[filled]->bytes;
                Put<uint16_t>(e, 0, key.field[2]);
                Put<uint16_t>(e, 2, key.field[0]);
                Put<uint16_t>(e, 4, key.field[3]);
                Put<uint16_t>(e, 8, key.field[4]);
                IDCParamRecord own = record;
                Put<uint16_t>(e, 10, GetIDCCalTypeMask(context.technology, context.band, context.subBand, own));
                uint8_t ownAny = 0;
                if (!FillIDCCalTypeSections(own, e + IDCBlock::kEntrySections, ownAny, error)) {
                    errors.push_back(BuilderMessage(error, ":: ", kWhere));
                    return;
                }
                e[12] = ownAny;
            }
            ++filled;
        }
        if (filled != n) {
            errors.push_back(BuilderMessage("Number of paths in the params file: ", n,
                                            " and computed number of paths in the SW: ", filled, " doesn't match. :: ",
                                            kWhere));
            return;
        }
        Put<uint16_t>(b, IDCBlock::kEntryCount, uint16_t(n));
    }
    sw.AppendSegment(s);
}

void CSequenceBuilderIDC::AppendIDCSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                            std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.idcBands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.",
                                        "CSequenceBuilderIDC::AppendIDCSegments"));
        return;
    }
    IDCSweepBand band = params.idcBands[size_t(context.bandIndex)];
    AddIDCSegment(context, band, sw, errors);
    const IDCParamRecord* current = params.idcBands[size_t(context.bandIndex)].params.Current();
    if (current != nullptr && current->Enable_Delayed_Response == 1)
        return;
    if (!band.params.FindMatching(IDCDefaultKey()))
        return;
    const IDCParamRecord& r = *band.params.Current();
    CalSeqSegment p = NewPollingSegment(r.Poll_Interval_us, r.Poll_Timeout_us, 8, IDCBlock::kActivityCode,
                                        int32_t(uint32_t(context.segmentNumber) & 0xFFFF));
    sw.AppendSegment(p);
}
