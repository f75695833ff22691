#include "phone/CDLIXFTMPhone.h"

#include <cstring>
#include <memory>

#include "phone/FtmPhoneTimestamp.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/diag/DiagPacketBuffer.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmCommonApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"
#include "platform/Clock.h"
#include "platform/OperatorPrompt.h"
#include "repository/IGlobalRepository.h"

namespace detail_CDLIXFTMPhone {

constexpr char kDefaultSpc[] = "583914";

}  // namespace detail_CDLIXFTMPhone

CDLIXFTMPhone& CDLIXFTMPhone::Instance()
{
    static CDLIXFTMPhone phone;
    phone.Connect();
    return phone;
}

bool CDLIXFTMPhone::Connect()
{
    handle_ = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    return handle_ != nullptr;
}

void CDLIXFTMPhone::GetCOMPort(std::string& port)
{
    FtmPhoneTimestamp timed("GetCOMPort");
    uint16_t number = 0;
    if (!DLIX_GetComPortNumber(handle_, &number))
        number = 0;
    port = "COM" + std::to_string(number);
}

bool CDLIXFTMPhone::OfflineDigital()
{
    FtmPhoneTimestamp timed("OfflineDigital");
    return DLIX_DIAG_CONTROL_F(handle_, 1) != 0;
}

bool CDLIXFTMPhone::ReadNVWithStatus(int rfNvId, uint8_t* data, uint16_t& size, uint16_t& status)
{
    FtmPhoneTimestamp timed("ReadNVWithStatus");
    return DLIX_FTM_RFNV_READ(handle_, static_cast<uint16_t>(rfNvId), data, &size, &status) != 0;
}

std::string CDLIXFTMPhone::ResetMobile(uint32_t timeoutMs)
{
    FtmPhoneTimestamp timed("ResetMobile");
    const uint32_t start = platform::GetTickCount();
    uint32_t elapsed = 0;
    DLIX_DIAG_CONTROL_F(handle_, 2);
    bool disconnected = false, reconnected = false;
    do {
        if (!IsMobileConnected(0)) {
            disconnected = true;
            break;
        }
        platform::SleepMs(10);
        elapsed = platform::GetTickCount() - start;
    } while (elapsed <= timeoutMs);
    platform::SleepMs(100);
    while (elapsed <= timeoutMs) {
        if (IsMobileConnected(0)) {
            reconnected = true;
            platform::SleepMs(100);
            break;
        }
        platform::SleepMs(10);
        elapsed = platform::GetTickCount() - start;
    }
    const std::string tail = "Timeout = " + std::to_string(timeoutMs) + " ms | actual duration = " +
                             std::to_string(elapsed) + " ms.";
    if (!disconnected)
        return "CDLIXFTMPhone::ResetMobile - Phone did not disconnect from serial communication. " + tail;
    if (!reconnected)
        return "CDLIXFTMPhone::ResetMobile - Phone disconnected but did not re-connect to serial communication. " + tail;
    return "";
}

bool CDLIXFTMPhone::SendCmd()
{
    FtmPhoneTimestamp timed("SendCmd");
    if (connected_ == 0)
        Connect();
    return false;  // neither packet form is offered
}

bool CDLIXFTMPhone::WriteNVWithStatus(uint16_t itemId, const uint8_t* data128, int& status)
{
    FtmPhoneTimestamp timed("WriteNVWithStatus");
    uint16_t nvStatus = 1;
    const bool ok = DLIX_DIAG_NV_WRITE_F(handle_, itemId, data128, 128, &nvStatus) != 0;
    status = nvStatus;
    return ok;
}

std::string CDLIXFTMPhone::GetNVStatusText(const int& status)
{
    static const char* const kTexts[] = {"Request completed okay",
                                         "Request is queued",
                                         "Unrecognizable command field",
                                         "The NVM is full",
                                         "Command failed, reason other than NVM was full",
                                         "Variable was not active",
                                         "Bad parameter in command block",
                                         "Parameter is write-protected and thus read only",
                                         "Item not valid for Target",
                                         "Free memory exhausted",
                                         "Address is not a valid allocation"};
    if (status >= 0 && status <= 10)
        return kTexts[status];
    return "Unknown status: " + std::to_string(status);
}

void CDLIXFTMPhone::SetCommandCode(int commandMode)
{
    FtmPhoneTimestamp timed("SetCommandCode");
    DLIX_FTM_SET_COMMAND_CODE(handle_, static_cast<uint16_t>(commandMode));
}

void CDLIXFTMPhone::SetSubSysCommandCode(int modeId)
{
    FtmPhoneTimestamp timed("SetSubSysCommandCode");
    DLIX_FTM_SET_MODE_ID(handle_, static_cast<uint16_t>(modeId));
}

bool CDLIXFTMPhone::SendDVTCommand(const std::string& command)
{
    FtmPhoneTimestamp timed("SendDVTCommand");
    auto packet = std::make_unique<DiagPacketBuffer>();
    // The text must leave room for the head and the closing zero.
    if (command.size() + 11 > DiagPacketBuffer::kSize)
        return false;
    packet->PushByte(commandCode_);
    packet->PushByte(10);
    packet->PushWord(3);
    packet->PushWord(0);
    packet->PushWord(static_cast<uint32_t>(command.size() + 11));
    packet->PushWord(0);
    for (char c : command)
        packet->PushByte(static_cast<uint8_t>(c));
    packet->PushByte(0);
    uint16_t size = DiagPacketBuffer::kSize;
    if (!DLIX_SendSync(handle_, packet->requestLength, packet->request, &size, packet->response, 1000))
        return false;
    packet->responseLength = size;
    uint16_t first = 0, second = 0, third = 0;
    packet->PopWord(first);
    packet->PopWord(second);
    packet->PopWord(third);
    return first == commandCode_ && second == 10 && third == 3;
}

std::string CDLIXFTMPhone::ServiceProgrammingCode()
{
    const std::string code =
        GetGlobalRepository()->GetString("ServiceProgrammingCode", detail_CDLIXFTMPhone::kDefaultSpc);
    bool digits = code.size() == 6;
    for (char c : code)
        digits = digits && c >= '0' && c <= '9';
    return digits ? code : detail_CDLIXFTMPhone::kDefaultSpc;
}

void CDLIXFTMPhone::SendSPC()
{
    FtmPhoneTimestamp timed("SendSPC", 0x40);
    const std::string code = ServiceProgrammingCode();
    uint8_t digits[6];
    std::memcpy(digits, code.data(), 6);
    uint8_t status = 0;
    DLIX_SPC(handle_, digits, &status);
}

bool CDLIXFTMPhone::SetPDM(int pdmType, int pdmValue)
{
    FtmPhoneTimestamp timed("SetPDM");
    DLIX_FTM_SET_PDM(handle_, static_cast<uint16_t>(pdmType), static_cast<uint16_t>(pdmValue));
    return true;
}

bool CDLIXFTMPhone::SetTxON()
{
    FtmPhoneTimestamp timed("SetTxON");
    return DLIX_FTM_SET_TX_ON(handle_) != 0;
}

bool CDLIXFTMPhone::SetTxOFF()
{
    FtmPhoneTimestamp timed("SetTxOFF");
    return DLIX_FTM_SET_TX_OFF(handle_) != 0;
}

bool CDLIXFTMPhone::SetRFMode(int rfMode)
{
    FtmPhoneTimestamp timed("SetRFMode");
    const int family = CBandHelper::RFModeToTechnology(rfMode);
    if (family == 0) {
        ftmModeId_ = 0;
        DLIX_FTM_SET_MODE_ID(handle_, 0);
        return DLIX_FTM_SET_MODE(handle_, static_cast<uint16_t>(rfMode)) != 0;
    }
    if (family == 1 || family == 2)
        return DLIX_FTM_SET_MODE(handle_, static_cast<uint16_t>(rfMode)) != 0;
    if (rfMode != 3)
        return false;  // nothing is sent for other modes
    ftmModeId_ = 3;
    DLIX_FTM_SET_MODE_ID(handle_, 3);
    return DLIX_FTM_SET_MODE(handle_, 3) != 0;
}

bool CDLIXFTMPhone::SetChannel(int channel)
{
    FtmPhoneTimestamp timed("SetChannel");
    return DLIX_FTM_SET_CHAN(handle_, static_cast<uint16_t>(channel)) != 0;
}

bool CDLIXFTMPhone::SetCDMAWaveCW(bool selectCw)
{
    FtmPhoneTimestamp timed("SetCDMAWaveCW");
    return DLIX_FTM_CDMA_CW_WAVEFORM(handle_, selectCw ? 1 : 0) != 0;
}

bool CDLIXFTMPhone::SetTxWaveform(int waveformType, int waveformAttribute)
{
    FtmPhoneTimestamp timed("SetTxWaveform");
    return DLIX_FTM_SET_TX_WAVEFORM(handle_, static_cast<uint8_t>(waveformType),
                                    static_cast<uint8_t>(waveformAttribute)) != 0;
}

bool CDLIXFTMPhone::GetCAGC_RX_AGC(int& rxAgc, int)
{
    FtmPhoneTimestamp timed("GetCAGC_RX_AGC");
    uint16_t raw = static_cast<uint16_t>(rxAgc);
    const bool ok = DLIX_FTM_GET_RX_AGC(handle_, &raw) != 0;
    rxAgc = raw;
    // A 10-bit two's-complement reading made signed.
    if (rxAgc > 512)
        rxAgc -= 1024;
    return ok;
}

bool CDLIXFTMPhone::SetPARange(int paRange)
{
    FtmPhoneTimestamp timed("SetPARange");
    return DLIX_FTM_SET_PA_RANGE(handle_, static_cast<uint16_t>(paRange)) != 0;
}

bool CDLIXFTMPhone::SetLNARange(int lnaRange, int)
{
    FtmPhoneTimestamp timed("SetLNARange");
    return DLIX_FTM_SET_LNA_RANGE(handle_, static_cast<uint8_t>(lnaRange)) != 0;
}

bool CDLIXFTMPhone::GetADC(int adcType, uint16_t& value)
{
    FtmPhoneTimestamp timed("GetADC");
    return DLIX_FTM_GET_ADC_VAL(handle_, static_cast<uint8_t>(adcType), &value) != 0;
}

bool CDLIXFTMPhone::FTMGetTherm(uint16_t& reading)
{
    FtmPhoneTimestamp timed("FTMGetTherm");
    auto packet = std::make_unique<DiagPacketBuffer>();
    packet->PushByte(75);
    packet->PushByte(11);
    packet->PushWord(20);
    packet->PushWord(138);
    packet->PushWord(0);
    packet->PushWord(11);
    packet->PushByte(0);
    uint16_t size = DiagPacketBuffer::kSize;
    if (DLIX_SendSync(handle_, packet->requestLength, packet->request, &size, packet->response, 10000)) {
        packet->responseLength = size;
        uint8_t value = 0;
        if (packet->PopByte(value))
            reading = value;
    }
    return true;
}

bool CDLIXFTMPhone::GetGSMIM2Supp(uint8_t i, uint8_t q, uint8_t transconductance, float& first, float& second)
{
    FtmPhoneTimestamp timed("GetGSMIM2Supp");
    auto packet = std::make_unique<DiagPacketBuffer>();
    packet->PushByte(75);
    packet->PushByte(11);
    packet->PushWord(2);
    packet->PushWord(247);
    packet->PushByte(i);
    packet->PushByte(q);
    packet->PushByte(transconductance);
    packet->PushByte(0);
    packet->PushDword(0);
    uint16_t size = DiagPacketBuffer::kSize;
    if (DLIX_SendSync(handle_, packet->requestLength, packet->request, &size, packet->response, 10000)) {
        packet->responseLength = size;
        uint32_t last = 0, before = 0;
        if (packet->PopDword(last) && packet->PopDword(before)) {
            std::memcpy(&second, &last, 4);
            std::memcpy(&first, &before, 4);
        }
    }
    return true;
}

bool CDLIXFTMPhone::GSM_SetAMAMTableGain(int)
{
    // The phone library has no such request: the operator is told (never
    // blocking a server without an operator console).
    platform::OperatorPromptRequest request;
    request.caption = "CDLIXFTMPhone";
    request.text = "CDLIXFTMPhone::GSM_SetAMAMTableGain not supported by DLIX";
    platform::AskOperator(request);
    return false;
}

bool CDLIXFTMPhone::GSM_SetAMAMTableDCOffset(int dcOffset)
{
    FtmPhoneTimestamp timed("GSM_SetAMAMTableDCOffset");
    auto packet = std::make_unique<DiagPacketBuffer>();
    packet->PushByte(75);
    packet->PushByte(11);
    packet->PushWord(2);
    packet->PushWord(239);
    packet->PushWord(0);
    packet->PushByte(static_cast<uint8_t>(dcOffset));
    uint16_t size = DiagPacketBuffer::kSize;
    return DLIX_SendSync(handle_, packet->requestLength, packet->request, &size, packet->response, 10000) != 0;
}

bool CDLIXFTMPhone::GetHoskVersion(uint8_t version[8])
{
    FtmPhoneTimestamp timed("GetHoskVersion");
    char software[256] = {};
    char model[256] = {};
    int32_t hw = 0, mob = 0;
    const bool ok = DLIX_DIAG_EXT_BUILD_ID_F(handle_, &hw, &mob, software, model) != 0;
    std::memcpy(version, software, 8);
    return ok;
}

void CDLIXFTMPhone::GetExtendedVersionInfo(ExtendedVersionInfo& info)
{
    FtmPhoneTimestamp timed("GetExtendedVersionInfo");
    char software[256] = {};
    char model[256] = {};
    DLIX_DIAG_EXT_BUILD_ID_F(handle_, &info.bsxHardwareVersion, &info.mobileModel, software, model);
    software[255] = model[255] = 0;
    info.softwareRevision = software;
    info.modelText = model;
}

bool CDLIXFTMPhone::SetPhoneMode(int mode)
{
    FtmPhoneTimestamp timed("SetPhoneMode");
    const int saved = DLIX_GetTimeOut(handle_, 20);
    DLIX_ConfigureTimeOut(handle_, 20, 500);
    const bool ok = DLIX_DIAG_CONTROL_F(handle_, mode) != 0;
    DLIX_ConfigureTimeOut(handle_, 20, saved);
    return ok;
}

void CDLIXFTMPhone::KeyPress(int key)
{
    FtmPhoneTimestamp timed("KeyPress");
    DLIX_DIAG_HS_KEY_F(handle_, key, 0);
}

bool CDLIXFTMPhone::IsMobileConnected(int)
{
    FtmPhoneTimestamp timed("IsMobileConnected");
    return DLIX_IsPhoneConnected(handle_) != 0;
}

bool CDLIXFTMPhone::Load_RFNV()
{
    FtmPhoneTimestamp timed("Load_RFNV");
    uint16_t status = 1;
    return DLIX_FTM_LOAD_RF_NV(handle_, &status) != 0 && status == 0;
}
