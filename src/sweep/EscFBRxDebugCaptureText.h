#pragma once
// Text form of the phone's FBRx debug sample captures: the capture buffer's
// layout and one text block per capture.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace FBRxDebugCapture {
constexpr size_t kMaxCaptures = 136;
constexpr size_t kMaxSamples = 800;
constexpr size_t kEntrySize = 6411;
constexpr size_t kBufferSize = 1 + kMaxCaptures * kEntrySize;  // 871897
// Entry fields (byte offsets within an entry).
constexpr size_t kChannel = 0, kGainState = 4, kFBRxMode = 5, kIsSampleGood = 6, kTxSampleLength = 7,
                 kRxSampleLength = 9, kTxSamples = 11, kRxSamples = kTxSamples + 4 * kMaxSamples;
static_assert(kRxSamples + 4 * kMaxSamples == kEntrySize && kBufferSize == 871897);
} // namespace FBRxDebugCapture

// Appends one block per capture of the buffer (count at byte 0, entries from
// byte 1). A count above the buffer's 136 entries (or above what a shorter
// buffer holds) is cut to what is there, with a line on the debug stream.
void ESC_WriteFBRxDebugCaptureText(const std::vector<uint8_t>& buffer, std::ostream& out);
