#include "sweep/handler/SweepRecordWrapper.h"

#include <string>

#include "base/CApplicationException.h"

namespace detail_SweepRecordWrapper {

constexpr size_t kInstance = 2;
constexpr size_t kAlternatePath = EscRec::kRxFlag + 1;  // one byte per device
constexpr size_t kCalibrationType = kAlternatePath + 8;  // uint16
constexpr size_t kLnaStateInEntry = 2;
constexpr const char* kBadDevice = "Invalid Device Passed.";
static_assert(kAlternatePath == 1686 && kCalibrationType == 1694);

} // namespace detail_SweepRecordWrapper

using namespace detail_SweepRecordWrapper;

void SweepRecordWrapper::Fail(const char* message, const char* operation, int number)
{
    throw CApplicationException("GENERAL_EXCEPTION", std::string(message) + operation + std::to_string(number), "",
                                -1, "");
}

void SweepRecordWrapper::SetTechnology(uint8_t value) { m_record.Set<uint8_t>(EscRec::kTechnology, value); }
void SweepRecordWrapper::SetBand(uint16_t value) { m_record.Set<uint16_t>(EscRec::kBand, value); }
void SweepRecordWrapper::SetInstance(uint8_t value) { m_record.Set<uint8_t>(kInstance, value); }
void SweepRecordWrapper::SetChannel(uint32_t value) { m_record.Set<uint32_t>(EscRec::kChannels, value); }
uint32_t SweepRecordWrapper::GetChannel() const { return m_record.U32(EscRec::kChannels); }
uint16_t SweepRecordWrapper::GetCalibrationType() const { return m_record.U16(kCalibrationType); }
uint8_t SweepRecordWrapper::GetCalibratedRxDeviceMask() const { return m_record.U8(EscRec::kRxMeasMask); }

bool SweepRecordWrapper::IsSingleLNAAction() const
{
    const uint16_t mask = m_record.U16(EscRec::kRxAction);
    return mask != 0 && mask <= 0x80 && (mask & (mask - 1)) == 0;
}

void SweepRecordWrapper::SetLNAStateandAction(uint8_t device, uint8_t lnaState)
{
    if (device > 7)
        Fail(kBadDevice, "SweepRecordWrapper::SetLNAStateandAction", 77);
    m_record.Set<uint8_t>(EscRec::RxMeasEntry(device) + kLnaStateInEntry, lnaState);
    m_record.Set<uint16_t>(EscRec::kRxAction, uint16_t(lnaState < 16 ? 1u << lnaState : 0u));
}

void SweepRecordWrapper::SetAlternatePath(uint8_t device, uint8_t path)
{
    if (device > 7)
        Fail(kBadDevice, "SweepRecordWrapper::SetAlternatePath", 157);
    m_record.Set<uint8_t>(kAlternatePath + device, path);
}

void SweepRecordWrapper::SetCalibratedRxDevice(uint8_t device)
{
    if (device > 7)
        Fail(kBadDevice, "SweepRecordWrapper::SetCalibratedRxDevice", 177);
    m_record.Set<uint8_t>(EscRec::kRxFlag, uint8_t(1u << device));
    m_record.Set<uint8_t>(EscRec::kRxMeasMask, uint8_t(1u << device));
}

void SweepRecordWrapper::SetRxMeasAction(uint8_t device, uint16_t action)
{
    if (device > 7)
        Fail(kBadDevice, "SweepRecordWrapper::SetRxMeasAction", 56);
    m_record.Set<uint16_t>(EscRec::RxMeasEntry(device) + EscRec::RxMeas::kAction, action);
}

void SweepRecordWrapper::SetCalibrationType(uint8_t device, uint16_t type)
{
    m_record.Set<uint16_t>(kCalibrationType, type);
    if (device > 8)
        Fail(kBadDevice, "SweepRecordWrapper::SetCalibrationType", 137);
    SetRxMeasAction(device, type == 2 ? 2 : 1);
}

uint32_t SweepRecordWrapper::GetRxmeasAction(uint8_t device) const
{
    if (device > 7)
        Fail(kBadDevice, "SweepRecordWrapper::GetRxmeasAction", 258);
    const uint32_t action = m_record.U16(EscRec::RxMeasEntry(device) + EscRec::RxMeas::kAction);
    if (action == 0)
        Fail("Invalid Rx measurement action", "SweepRecordWrapper::GetRxmeasAction", 250);
    uint32_t bit = 0;
    while (((action >> bit) & 1u) == 0)
        ++bit;
    return bit;
}

uint8_t SweepRecordWrapper::GetAlternatePath(uint8_t device) const
{
    if (device > 7)
        Fail(kBadDevice, "SweepRecordWrapper::GetAlternatePath", 308);
    return m_record.U8(kAlternatePath + device);
}

uint8_t SweepRecordWrapper::GetLNAState(uint8_t device) const
{
    if (device > 7)
        Fail(kBadDevice, "SweepRecordWrapper::GetLNAState", 328);
    return m_record.U8(EscRec::RxMeasEntry(device) + kLnaStateInEntry);
}

int16_t SweepRecordWrapper::GetLNAOffset(uint8_t device) const
{
    if (device > 7)
        Fail(kBadDevice, "SweepRecordWrapper::GetLNAOffset", 348);
    return m_record.Get<int16_t>(EscRec::RxOffset(device, GetRxmeasAction(device)));
}

void SweepRecordWrapper::SetLNAOffset(uint8_t device, int16_t offset)
{
    if (device > 7)
        Fail(kBadDevice, "SweepRecordWrapper::SetLNAOffset", 97);
    m_record.Set<int16_t>(EscRec::RxOffset(device, GetRxmeasAction(device)), offset);
}
