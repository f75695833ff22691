// The unified Tx/Rx calibration path information (a property stream, maybe
// compressed) and the RF path information (a table fetched in packets).
#include <algorithm>
#include <cstring>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/CalPathInfo.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/FtmPropertyList.h"
#include "phonelib/ftm/InflateToByteVector.h"

namespace detail_DiagFtmCalPathInfo {

constexpr const char* kCal = "FTM_GET_UNIFIED_TX_RX_CAL_PATH_INFO().";

uint32_t Le32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// State of one version-0 parse.
struct Parse {
    UnifiedTxRxCalPathInfo& out;
    DataLogFileHandler& log;
    int band = -1;    // current band
    int path = -1;    // current path of the current band
    int idc = -1;     // current IDC record of the current band
    bool ndrLead = true;  // the next NDR property carries the leading byte
    unsigned ndr = 0;     // NDR states stored since the last band, band-byte or path property

    uint8_t* B() { return out.bytes.data() + CalPath::kBands + CalPath::kBand * static_cast<size_t>(band); }
    uint8_t* P() { return B() + CalPath::Band::kPaths + CalPath::Band::kPath * static_cast<size_t>(path); }
    uint8_t* I() { return B() + CalPath::Band::kIdcs + CalPath::Band::kIdc * static_cast<size_t>(idc); }
    bool Fail(const char* text)
    {
        log.TextOut(LOG_ERR, "%s %s", kCal, text);
        return false;
    }
    bool NeedBand() { return band >= 0 ? true : Fail("Cannot receive this data type ahead of band data type ."); }
    bool NeedPath()
    {
        return band >= 0 && path >= 0 ? true : Fail("Cannot receive this data type ahead of band and path ID data type .");
    }
};

// One property; data is [p, p + n) inside the stream. next receives where
// the following property starts.
bool Property(Parse& s, uint32_t type, const uint8_t* p, size_t n, size_t& next, size_t at)
{
    using namespace CalPath;
    next = at + n;
    switch (type) {
    case 2: {
        if (s.band + 1 >= static_cast<int>(kMaxBands))
            return s.Fail("Number of bands received exceeds Max Number of bands supported .");
        if (n > 2)
            return s.Fail("Incorrect band data type size .");
        ++s.band;
        s.path = -1;
        s.idc = -1;
        const uint16_t bands = static_cast<uint16_t>(s.band + 1);
        std::memcpy(s.out.bytes.data() + kBandCount, &bands, 2);
        uint16_t id = 0;
        std::memcpy(&id, p, n);
        std::memcpy(s.B() + Band::kBandId, &id, 2);
        s.ndrLead = true;
        s.ndr = 0;
        return true;
    }
    case 3:
        if (!s.NeedBand())
            return false;
        s.B()[Band::kByte] = p[0];
        s.ndrLead = true;
        s.ndr = 0;
        return true;
    case 4: {
        if (!s.NeedBand())
            return false;
        const uint16_t count = Le16(s.B() + Band::kPathCount);
        if (count >= Band::kMaxPaths)
            return s.Fail("Number of paths received exceeds Max Number of paths supported .");
        s.path = count;
        const uint16_t next16 = static_cast<uint16_t>(count + 1);
        std::memcpy(s.B() + Band::kPathCount, &next16, 2);
        std::memcpy(s.P() + Path::kId, p, std::min<size_t>(n, 2));
        s.ndrLead = true;
        s.ndr = 0;
        return true;
    }
    case 5:
        if (s.band < 0 || s.path < 0)
            return s.Fail("Cannot receive this data type ahead of band data type or path type .");
        if (n != 10)
            return s.Fail("Incorrect FTM_RF_PATH_INFO_TX_RX_RFM_PATH_PROP blob type size .");
        std::memcpy(s.P() + Path::kRfm, p, 10);
        return true;
    case 6:
        if (!s.NeedPath())
            return false;
        if (n != 5)
            return s.Fail("Incorrect FTM_RF_PATH_INFO_TX_RX_RFM_PATH_PROP blob type size .");
        s.P()[Path::kProp6Byte] = p[0];
        std::memcpy(s.P() + Path::kProp6Value, p + 1, 4);
        return true;
    case 7:
        if (!s.NeedPath())
            return false;
        if (n != 2)
            return s.Fail("Incorrect FTM_RF_PATH_INFO_TX_RX_RFM_PATH_PROP blob type size .");
        s.P()[Path::kProp7First] = p[0];
        s.P()[Path::kProp7Second] = p[1];
        return true;
    case 8:
        if (!s.NeedPath())
            return false;
        s.P()[Path::kProp8] = p[0];
        return true;
    case 9:
    case 10: {
        if (!s.NeedPath())
            return false;
        const uint8_t count = p[0];
        if (n != 2u * count + 1)
            return s.Fail(type == 9 ? "Incorrect FTM_RF_PATH_INFO_TX_RX_ASSOCIATED_RX_PROP data type size."
                                    : "Incorrect FTM_RF_PATH_INFO_TX_RX_ASSOCIATED_TX_PROP data type size.");
        if (count > Path::kMaxAssociated)
            return s.Fail("Number of associated paths exceeds the paths a path record holds .");
        s.P()[type == 9 ? Path::kRxCount : Path::kTxCount] = count;
        std::memcpy(s.P() + (type == 9 ? Path::kRx : Path::kTx), p + 1, 2u * count);
        return true;
    }
    case 11:
        next = at;  // a container: its properties follow
        return true;
    case 14: {
        if (!s.NeedBand())
            return false;
        const uint8_t count = s.B()[Band::kIdcCount];
        if (count >= Band::kMaxIdcs)
            return s.Fail("Number of IDC properties received exceeds Max Number of IDC Types.");
        s.idc = count;
        s.B()[Band::kIdcCount] = static_cast<uint8_t>(count + 1);
        s.I()[Idc::kType] = p[0];
        return true;
    }
    case 15: {
        if (s.band < 0 || s.idc < 0)
            return s.Fail("Cannot receive this data type ahead of band and IDC type data type .");
        size_t q = 0;
        auto need = [&](size_t k) { return q + k <= n; };
        if (!need(2))
            return s.Fail("Not enough Bytes to parse .");
        const uint16_t entries = Le16(p);
        q = 2;
        if (entries > Idc::kMaxEntries)
            return s.Fail("Number of IDC entries exceeds the entries an IDC record holds .");
        std::memcpy(s.I() + Idc::kEntryCount, &entries, 2);
        for (unsigned e = 0; e < entries; ++e) {
            uint8_t* entry = s.I() + Idc::kEntries + Idc::kEntry * e;
            if (!need(9))
                return s.Fail("Not enough Bytes to parse .");
            std::memcpy(entry, p + q, 8);
            const uint8_t values = p[q + 8];
            q += 9;
            if (values > Idc::kMaxValues)
                return s.Fail("Number of IDC entry values exceeds the values an entry holds .");
            if (!need(4u * values))
                return s.Fail("Not enough Bytes to parse .");
            entry[Idc::kValueCount] = values;
            std::memcpy(entry + Idc::kValues, p + q, 4u * values);
            q += 4u * values;
        }
        next = at + q;  // parsing continues after the last entry
        return true;
    }
    case 16:
        if (!s.NeedBand())
            return false;
        if (n < 8)
            return s.Fail("Not enough Bytes to parse .");
        std::memcpy(s.B() + Band::kValueA, p, 4);
        std::memcpy(s.B() + Band::kValueB, p + 4, 4);
        next = at + 8;
        return true;
    case 17: {
        if (!s.NeedPath())
            return false;
        uint8_t* path = s.P();
        size_t q = 0;
        if (s.ndrLead) {
            if (n < 1)
                return s.Fail("Not enough Bytes to parse .");
            path[Path::kNdrLead] = p[0];
            q = 1;
            s.ndrLead = false;
        }
        const unsigned states = s.ndr;
        if (states >= Path::kMaxNdr)
            return s.Fail("Max number of NDR states exceeded .");
        if (q + 12 > n)
            return s.Fail("Not enough Bytes to parse .");
        uint8_t* state = path + Path::kNdr + Path::kNdrState * states;
        std::memcpy(state, p + q, 3);             // uint16, byte
        const uint32_t a = Le32(p + q + 3);
        const uint32_t b = Le32(p + q + 7);
        const uint8_t k = p[q + 11];
        if (q + 12 + k > n)
            return s.Fail("Not enough Bytes to parse .");
        state[3] = k;
        std::memcpy(state + 4, p + q + 12, std::min<size_t>(k, 4));
        std::memcpy(state + 8, &a, 4);
        std::memcpy(state + 12, &b, 4);
        ++s.ndr;
        return true;
    }
    default:
        s.log.TextOut(LOG_ERR, "FTM_UNIFIED_TX_RX_CAL_PATH_PROCESS_VERSION0_INFO(). Unsupported data type %d, skip.", static_cast<int>(type));
        return true;
    }
}

} // namespace detail_DiagFtmCalPathInfo

bool FTM_UNIFIED_TX_RX_CAL_PATH_PROCESS_VERSION0_INFO(const uint8_t* stream, size_t length, UnifiedTxRxCalPathInfo& out,
                                                       DataLogFileHandler& log)
{
    using namespace detail_DiagFtmCalPathInfo;
    Parse s{out, log};
    size_t at = 0;
    while (at < length) {
        if (length - at < 12)
            return s.Fail("Not enough Bytes to parse .");
        const uint32_t type = Le32(stream + at);
        uint64_t n64;
        std::memcpy(&n64, stream + at + 4, 8);
        const size_t n = static_cast<uint32_t>(n64);  // its low 32 bits count
        at += 12;
        if (n == 0)
            continue;
        if (n > length - at)
            return s.Fail("Not enough Bytes to parse .");
        size_t next = at + n;
        if (!Property(s, type, stream + at, n, next, at))
            return false;
        at = next;
    }
    return true;
}

bool DiagFtmCellular::GetUnifiedTxRxCalPathInfo(const FtmPropertyList* request, UnifiedTxRxCalPathInfo* out)
{
    using namespace detail_DiagFtmCalPathInfo;
    if (request == nullptr || out == nullptr)
        return false;
    DataLogFileHandler& log = Log();
    const uint32_t n = std::min(request->count, FtmPropertyList::kCapacity);
    FormatUnifiedQueryHeader(7, static_cast<uint16_t>(18 + 4 + 12 * n));
    PushProperties(*request);
    m_diag->ClearSequenceResponsesNow();
    uint8_t* data = nullptr;
    int32_t size = 0;
    uint32_t status = 0;
    const bool ok = m_diag->FTM_RF_SendAndWait(m_packet, &data, &size, &status, 10000);
    std::vector<uint8_t> answer;
    if (ok && data != nullptr)
        answer.assign(data, data + std::max(size, 0));
    delete[] data;
    if (!ok || answer.size() <= 6)
        return false;
    const uint32_t total = Le32(answer.data() + 2);
    // The total counts 18 bytes of heads; the payload must have arrived whole.
    if (total <= 18 || total - 18 > answer.size() - 6) {
        log.TextOut(LOG_ERR, "%s Incorrect Response packet length .", kCal);
        return false;
    }
    std::fill(out->bytes.begin(), out->bytes.end(), 0);
    const size_t payloadLength = total - 18;
    const uint8_t* payload = answer.data() + 6;
    std::vector<uint8_t> inflated;
    const uint8_t* block = payload;
    size_t blockLength = payloadLength;
    size_t headerAt = 0;
    if (payload[0] != 0) {
        inflated.resize(payloadLength);
        if (InflateToByteVector(inflated, payload, payloadLength) != 0 || inflated.size() <= 12) {
            log.TextOut(LOG_ERR, "%s Not enough response bytes to process .", kCal);
            return false;
        }
        block = inflated.data();
        blockLength = inflated.size();
        headerAt = 12;
    }
    if (blockLength < 20) {
        log.TextOut(LOG_ERR, "%s Not enough response bytes to process .", kCal);
        return false;
    }
    std::memcpy(out->bytes.data() + CalPath::kHeaderValue, block + headerAt, 4);
    std::memcpy(out->bytes.data() + CalPath::kVersion, block + 16, 4);
    if (Le32(block + 16) == 0)
        FTM_UNIFIED_TX_RX_CAL_PATH_PROCESS_VERSION0_INFO(block + 20, blockLength - 20, *out, log);
    return true;
}

bool DiagFtmCellular::GetRfPathInformation(const uint8_t* request5, RfPathInformation* out)
{
    using namespace detail_DiagFtmCalPathInfo;
    DataLogFileHandler& log = Log();
    if (request5 == nullptr || out == nullptr) {
        log.TextOut(LOG_ERR, "FTM_GET_RF_PATH_INFORMATION(). Request or response packet is NULL.");
        return false;
    }
    uint8_t* o = out->bytes.data();
    std::fill(out->bytes.begin(), out->bytes.end(), 0);
    std::vector<uint8_t> data;
    while (o[RfPath::kLastPacket] != 1) {
        FormatRfCommonHeader(655, 0, 0);
        m_packet.PushBytes(request5, 5);
        if (!SendChecked()) {
            log.TextOut(LOG_ERR, " FTM_GET_RF_PATH_INFORMATION() command execution unsuccessful ");
            return false;
        }
        const uint8_t* r = m_packet.response;
        const uint16_t length = m_packet.responseLength;
        if (length < 10) {
            log.TextOut(LOG_ERR, "FTM_GET_RF_PATH_INFORMATION() returned %d bytes. Least Expected %d bytes", length, 10);
            return false;
        }
        if (Le16(r + 8) != length) {
            log.TextOut(LOG_ERR,
                        "FTM_GET_RF_PATH_INFORMATION() packet length in response Header  %d and Response Length received by Diag %d in "
                        "bytes are different",
                        Le16(r + 8), length);
            return false;
        }
        if (length <= 12) {
            log.TextOut(LOG_ERR, "FTM_GET_RF_PATH_INFORMATION(): Not enough response bytes to process");
            return false;
        }
        o[RfPath::kLastPacket] = r[10];
        o[RfPath::kCompressed] = r[11];
        o[RfPath::kFormat] = r[12];
        // The packets together never carry more than the record holds.
        if (data.size() + (length - 13u) > RfPath::kSize) {
            log.TextOut(LOG_ERR, "FTM_GET_RF_PATH_INFORMATION(): More response bytes than the record holds");
            return false;
        }
        data.insert(data.end(), r + 13, r + length);
    }
    if (data.empty())
        return true;
    if (o[RfPath::kCompressed] == 1) {
        std::vector<uint8_t> inflated(RfPath::kSize);
        if (InflateToByteVector(inflated, data.data(), data.size()) != 0) {
            log.TextOut(LOG_ERR, "FTM_GET_RF_PATH_INFORMATION(): Not enough response bytes to process");
            return false;
        }
        data.swap(inflated);
    }
    if (o[RfPath::kFormat] != 0)
        return true;
    if (data.size() < 4) {
        log.TextOut(LOG_ERR, "FTM_GET_RF_PATH_INFORMATION(): Not enough response bytes to process");
        return false;
    }
    std::memcpy(o + RfPath::kVersion, data.data(), 2);
    std::memcpy(o + RfPath::kEntryCount, data.data() + 2, 2);
    const uint16_t version = Le16(data.data());
    const uint16_t count = Le16(data.data() + 2);
    const size_t entry = version == 0 ? 26 : version == 1 ? RfPath::kEntry : 0;
    if (entry == 0)
        return true;
    if (count > RfPath::kMaxEntries || data.size() != 4 + entry * count) {
        log.TextOut(LOG_ERR, version == 0 ? " Insufficient response bytes to process " : " Insufficient response bytes for Version 1 to process ");
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        std::memcpy(o + RfPath::kEntries + RfPath::kEntry * i, data.data() + 4 + entry * i, entry);
    return true;
}
