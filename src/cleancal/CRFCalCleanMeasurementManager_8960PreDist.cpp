// The 8960 measurement manager: the GSM pre-distortion capture on the PCAL
// measurement and the read-out of its amplitude and phase blocks.
#include <cstring>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_8960.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/NumberText.h"
#include "managers/testers/ManagerProfile.h"

namespace {
namespace detail_Manager8960PreDist {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_8960::";
constexpr size_t kBufferBytes = 1048576;
constexpr uint32_t kSampleRateHz = 10000000;

float BigEndianFloat(const char* p) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = (bits << 8) | static_cast<unsigned char>(p[i]);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
}  // namespace detail_Manager8960PreDist
}  // namespace

void CRFCalCleanMeasurementManager_8960::TE_Config_PreDist_Capture(uint32_t captureLength, uint32_t* sampleCount,
                                                                   uint32_t* sampleRateHz) {
    namespace d = detail_Manager8960PreDist;
    ManagerProfile profile("TE_Config_PreDist_Capture", d::kMeasMgr);
    Is_Equip_Present();
    if (captureLength >= 5000) Fail("NonIQ Calibration using IQ Capture not supported on this TE");
    m_session->Write("SETup:PCALibration:TIMeout:STIMe 10");
    m_session->Write("SETup:PCAL:TRIGger:SOURce rise");
    m_session->Write("SETup:PCAL:TRIG:THReshold 25");
    m_session->Write("SETup:PCAL:WAVeform:TYPe CONT3");
    if (sampleRateHz) *sampleRateHz = d::kSampleRateHz;
    const uint32_t samples = static_cast<uint32_t>(captureLength * 0.25 * 36.923122366919834) + 1000;
    if (sampleCount) *sampleCount = samples;
    m_session->SendFormatted("SETup:PCAL:MEAS:COUNt %", ToStringUInt(samples));
    // Five hundred sample periods before the trigger, in microseconds.
    const float delay = (1.0f / static_cast<float>(d::kSampleRateHz)) * -500.0f * 1e6f;
    m_session->SendFormatted("SETup:PCAL:TRIG:DELay %us", ToStringInt(static_cast<int>(delay)));
}

void CRFCalCleanMeasurementManager_8960::TE_Start_PreDist_Capture() {
    ManagerProfile profile("TE_Start_PreDist_Capture", detail_Manager8960PreDist::kMeasMgr);
    Is_Equip_Present();
    TE_Start_GSM_PAvT();
}

size_t CRFCalCleanMeasurementManager_8960::ReadBlock(const std::string& query, std::vector<char>& buffer,
                                                     size_t& dataOffset, bool& ok) {
    namespace d = detail_Manager8960PreDist;
    ok = false;
    buffer.assign(d::kBufferBytes, 0);
    m_session->Write(query);
    // A reply that is no readable block is taken up to its line end.
    const auto refuse = [this] {
        m_session->Read();
        return size_t{0};
    };
    if (!m_session->ReadExact(buffer.data(), 2) || buffer[0] != '#' || buffer[1] < '1' || buffer[1] > '9')
        return refuse();
    const size_t digits = static_cast<size_t>(buffer[1] - '0');
    // "#", the digit count and up to seven length digits.
    if (digits + 2 > 9 || !m_session->ReadExact(buffer.data() + 2, digits)) return refuse();
    size_t length = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = buffer[2 + i];
        if (c < '0' || c > '9') return refuse();
        length = length * 10 + static_cast<size_t>(c - '0');
    }
    dataOffset = 2 + digits;
    if (length > d::kBufferBytes - dataOffset) return refuse();
    if (length > 0 && !m_session->ReadExact(buffer.data() + dataOffset, length)) return 0;
    char end = 0;
    m_session->ReadExact(&end, 1);  // the line end after the block
    ok = true;
    return length;
}

void CRFCalCleanMeasurementManager_8960::TE_Get_PreDist_Capture_Data(uint32_t* sampleCount, std::vector<float>& phases,
                                                                     std::vector<float>& amplitudes) {
    namespace d = detail_Manager8960PreDist;
    const char* name = "TE_Get_PreDist_Capture_Data";
    ManagerProfile profile(name, d::kMeasMgr);
    Is_Equip_Present();
    int32_t code = 1;
    for (int poll = 0; poll < 100; ++poll) {
        Sleep_With_Log(10);
        code = m_session->QueryInt("FETCh:PCAL:INTegrity?");
        if (code > 1) Fail("Integrity Failure. Measurement failed");
        if (code == 0) break;
    }
    if (code != 0) {
        m_message.str("");
        m_message << "Error!!!:: Measurement Took Too Long. Still Stuck at Integrity : " << code << " ." << d::kClass
                  << name;
        FailMessage();
    }
    const int32_t reported = m_session->QueryInt("FETCh:PCAL:SAMPle:COUNt?");
    const uint32_t count = reported > 0 ? static_cast<uint32_t>(reported) : 0;
    if (sampleCount) *sampleCount = count;
    std::vector<char> amplitudeBlock, phaseBlock;
    size_t amplitudeAt = 0, phaseAt = 0;
    bool amplitudeOk = false, phaseOk = false;
    const size_t amplitudeBytes =
        ReadBlock("FETCh:PCALibration:SAMPle:AMPLitude:DBM:BINary?", amplitudeBlock, amplitudeAt, amplitudeOk);
    const size_t phaseBytes = ReadBlock("FETCh:PCALibration:SAMPle:PHASe:BINary?", phaseBlock, phaseAt, phaseOk);
    // The tester's count must fit in both blocks.
    if (!amplitudeOk || !phaseOk || size_t{count} * 4 > amplitudeBytes || size_t{count} * 4 > phaseBytes)
        Fail(std::string("Error parsing the response.") + d::kClass + name);
    amplitudes.assign(count, 0.0f);
    phases.assign(count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        amplitudes[i] = d::BigEndianFloat(amplitudeBlock.data() + amplitudeAt + 4 * i);
        phases[i] = d::BigEndianFloat(phaseBlock.data() + phaseAt + 4 * i);
    }
    m_session->Write("INIT:PCAL:OFF");
}
