#pragma once
// Pieces shared by the transports: the canned-reply rule of their queries and
// the time-profiler points of their writes and reads.
#include <cstddef>
#include <cstdint>
#include <string>

class IEquipCommTL;

namespace EquipCommTLSupport {

// Time-profiler categories of transport writes and reads.
inline constexpr uint32_t kWriteCategory = 2048;
inline constexpr uint32_t kReadCategory = 1024;

// A command made of the opening marker (brace, double quote), a text and the
// closing marker (double quote, brace) is answered with the text without
// touching the instrument. The command needs at least four characters, so
// the markers cannot overlap.
bool CannedReply(const std::string& command, std::string& reply);

// The query of the GPIB, TCP/IP, serial and simulator transports: the canned
// reply, else WriteString and then ReadString whatever the write returned.
void CannedOrWriteRead(IEquipCommTL& transport, const std::string& command, std::string& reply);

// Records one profiler point with the name and category.
void LogPoint(const std::string& name, uint32_t category);

// "0x41, 0x42, " for the first bytes (at most 10), with "..." when `total`
// exceeds 10.
std::string HexPreview(const char* data, size_t shown, size_t total);

// The text of a buffer up to its first zero byte, never beyond `size`.
std::string TextUpToNul(const char* data, size_t size);

} // namespace EquipCommTLSupport
