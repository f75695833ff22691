#include "sweep/EscFBRxDebugCaptureText.h"

#include <algorithm>
#include <cstring>

#include "sweep/BuilderMessage.h"

namespace detail_EscFBRxDebugCaptureText {

template <typename T>
T Read(const uint8_t* at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// n samples of the list: the length limited to 800, and 1 for a length of 0.
void Samples(std::ostream& out, const uint8_t* list, uint16_t length)
{
    const size_t n = length == 0 ? 1 : std::min<size_t>(length, FBRxDebugCapture::kMaxSamples);
    for (size_t i = 0; i < n; ++i) {
        if (i != 0)
            out << ",";
        out << Read<uint32_t>(list + 4 * i);
    }
}

} // namespace detail_EscFBRxDebugCaptureText

void ESC_WriteFBRxDebugCaptureText(const std::vector<uint8_t>& buffer, std::ostream& out)
{
    using namespace FBRxDebugCapture;
    using detail_EscFBRxDebugCaptureText::Read;
    using detail_EscFBRxDebugCaptureText::Samples;
    if (buffer.empty())
        return;
    const size_t held = std::min(kMaxCaptures, (buffer.size() - 1) / kEntrySize);
    size_t count = buffer[0];
    if (count > held) {
        BuilderDebug(BuilderMessage("FBRx debug captures: the phone reports ", count, " captures, the buffer holds ",
                                    held, "; ", held, " written"));
        count = held;
    }
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* e = buffer.data() + 1 + kEntrySize * k;
        out << "Channel: " << Read<uint32_t>(e + kChannel) << "\n"
            << "FBRx_Mode: " << unsigned(e[kFBRxMode]) << "\n"
            << "Is_Sample_Good: " << unsigned(e[kIsSampleGood]) << "\n"
            << "FBRx_GainState: " << unsigned(e[kGainState]) << "\n";
        const uint16_t rxLength = Read<uint16_t>(e + kRxSampleLength);
        const uint16_t txLength = Read<uint16_t>(e + kTxSampleLength);
        out << "Rx_Sample_Length: " << rxLength << "\n" << "rx_samples: ";
        Samples(out, e + kRxSamples, rxLength);
        out << "\nTx_Sample_Length: " << txLength << "\n" << "tx_samples: ";
        Samples(out, e + kTxSamples, txLength);
        out << "\n";
    }
}
