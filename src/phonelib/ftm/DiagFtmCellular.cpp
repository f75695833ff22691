#include "phonelib/ftm/DiagFtmCellular.h"

#include <new>
#include <string>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/Dlix_ResourceManager.h"

DiagFtmCellular::DiagFtmCellular(Diag_FTM* diag) : m_diag(diag)
{
    m_packet.Clear();
    m_diag->ConfigureTimeOut(3, 3000);
    m_diag->ConfigureTimeOut(6, 10000);
    m_diag->ConfigureTimeOut(14, 100);  // pause after a GSM RF mode change
}

DataLogFileHandler& DiagFtmCellular::Log() const
{
    return m_diag->Log();
}

void DiagFtmCellular::SetFtmModeId(uint16_t modeId)
{
    m_ftmModeId = modeId;
    FormatFTMHeader();
}

void DiagFtmCellular::PushCommandCodeAndSubsystem(bool forceDelayed)
{
    m_packet.PushByte(forceDelayed ? 128u : static_cast<uint32_t>(m_diag->GetFtmCommandCode()));
    m_packet.PushByte(m_diag->GetFtmSubsystemId());
}

void DiagFtmCellular::FormatExplicitHeader(uint16_t modeId)
{
    m_diag->BuildFtmHeader(m_packet, modeId);
}

void DiagFtmCellular::FormatFTMHeader()
{
    m_packet.Clear();
    const int code = m_diag->GetFtmCommandCode();
    if (code == 59 || code == 128) {
        m_packet.PushByte(static_cast<uint32_t>(code));
        m_packet.PushWord(119);
        m_packet.PushWord(0);
        return;
    }
    PushCommandCodeAndSubsystem(false);
    m_packet.PushWord(static_cast<uint16_t>(m_ftmModeId));
}

uint16_t DiagFtmCellular::DiversityModeId(int32_t modeId, bool& known)
{
    known = true;
    switch (modeId) {
    case 0: case 3: return 3;
    case 1: case 21: return 21;
    case 2: case 58: return 58;
    case 29: case 35: return 35;
    case 32: case 40: return 40;
    case 42: case 43: return 43;
    case 45: case 118: return 118;
    case 47: case 48: return 48;
    case 49: case 50: return 49;
    case 56: case 57: return 57;
    case 65: case 66: return 66;
    case 68: case 69: return 69;
    case 70: case 71: return 71;
    case 99: case 100: return 100;
    case 101: case 103: return 101;
    default:
        known = false;
        return 0;
    }
}

void DiagFtmCellular::FormatDiversityFTMHeader()
{
    bool known = false;
    const uint16_t id = DiversityModeId(m_ftmModeId, known);
    if (!known)
        Log().TextOut(LOG_RET, "FormatDiversityFTMHeader() -- system mode is not WCDMA or CDMA. Using cdma2000 as default");
    FormatExplicitHeader(id);
}

void DiagFtmCellular::FormatRfCommonHeader(uint16_t command, uint16_t requestLength, uint16_t responseLength, bool delayedResponse)
{
    m_packet.Clear();
    PushCommandCodeAndSubsystem(delayedResponse);
    m_packet.PushWord(FTM_MODE_RF_COMMON);
    m_packet.PushWord(command);
    m_packet.PushWord(requestLength);
    m_packet.PushWord(responseLength);
}

void DiagFtmCellular::FormatRfTestHeader(uint16_t command, uint16_t requestLength, uint16_t responseLength)
{
    FormatLengthHeader(FTM_MODE_RF_TEST, command, requestLength, responseLength);
    m_packet.PushDword(0);
    m_packet.PushDword(0);
}

void DiagFtmCellular::FormatRfTestHeaderExt(uint16_t command, uint16_t requestLength, uint16_t responseLength, uint32_t a,
                                            uint32_t b, uint32_t c)
{
    FormatLengthHeader(FTM_MODE_RF_TEST, command, requestLength, responseLength);
    m_packet.PushDword(0);
    m_packet.PushDword(a);
    m_packet.PushDword(b);
    m_packet.PushDword(c);
}

void DiagFtmCellular::FormatRfDebugHeader(uint16_t command, uint16_t requestLength, uint16_t responseLength, DiagPacketBuffer* into)
{
    DiagPacketBuffer& p = into != nullptr ? *into : m_packet;
    p.Clear();
    p.PushByte(static_cast<uint32_t>(m_diag->GetFtmCommandCode()));
    p.PushByte(m_diag->GetFtmSubsystemId());
    p.PushWord(FTM_MODE_RF_DEBUG);
    p.PushWord(command);
    p.PushWord(requestLength);
    p.PushWord(responseLength);
    p.PushDword(0);
    p.PushDword(0);
}

void DiagFtmCellular::FormatRfDebugHeaderShort(uint16_t command, uint16_t requestLength, DiagPacketBuffer* into)
{
    DiagPacketBuffer& p = into != nullptr ? *into : m_packet;
    p.Clear();
    p.PushByte(128);
    p.PushByte(m_diag->GetFtmSubsystemId());
    p.PushWord(FTM_MODE_RF_DEBUG);
    p.PushWord(command);
    p.PushWord(requestLength);
    p.PushWord(0);
}

void DiagFtmCellular::FormatVornaHeader(uint16_t testId, uint16_t requestLength, uint16_t responseLength)
{
    FormatLengthHeader(FTM_MODE_VORNA, testId, requestLength, responseLength);
    m_packet.PushDword(0);
    m_packet.PushDword(0);
}

void DiagFtmCellular::FormatUnifiedQueryHeader(uint16_t command, uint16_t requestLength)
{
    m_packet.Clear();
    m_packet.PushByte(128);
    m_packet.PushByte(m_diag->GetFtmSubsystemId());
    m_packet.PushWord(FTM_MODE_UNIFIED_QUERY);
    m_packet.PushWord(command);
    m_packet.PushWord(requestLength);
    m_packet.PushWord(0);
    m_packet.PushDword(0);
    m_packet.PushDword(0);
}

bool DiagFtmCellular::SendChecked()
{
    return m_diag->SendFtmPacket(m_packet);
}

bool DiagFtmCellular::SendQueued(int32_t* responseId)
{
    return m_diag->SendFtmPacketSequenced(m_packet, responseId);
}

bool DiagFtmCellular::SendRaw()
{
    return m_diag->SendPacket(m_packet);
}

ScopedFtmTimeout::ScopedFtmTimeout(Diag_FTM* diag, int timeOutId, int32_t valueMs)
    : m_diag(diag), m_id(timeOutId), m_previous(diag->GetTimeOut(timeOutId))
{
    m_diag->ConfigureTimeOut(m_id, valueMs);
}

ScopedFtmTimeout::~ScopedFtmTimeout()
{
    m_diag->ConfigureTimeOut(m_id, m_previous);
}

namespace Dlix_ResourceManager {

DiagFtmCellular* GetDiagFtmCellular(DLIX_HANDLE handle)
{
    static const std::string kName = "TRUX_RSC_DIAG_FTM_CELLULAR";
    DlixContextSlot* slot = FindContext(handle);
    if (slot == nullptr)
        return nullptr;
    void* existing = nullptr;
    if (FindResource(slot, kName, &existing))
        return static_cast<DiagFtmCellular*>(existing);
    Diag_FTM* diag = GetDiagFtm(handle, true);
    if (diag == nullptr)
        return nullptr;
    DiagFtmCellular* object = new (std::nothrow) DiagFtmCellular(diag);
    if (object == nullptr)
        return nullptr;
    AddResource<DiagFtmCellular>(slot, kName, &object, [](DiagFtmCellular** o) {
        delete *o;
        *o = nullptr;
    });
    return object;
}

} // namespace Dlix_ResourceManager
