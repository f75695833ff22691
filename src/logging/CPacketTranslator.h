#pragma once
// Codec between a short text that describes a fixed-layout packet field by
// field ("BYTE:75,WORD:128" to build, "WORD:a,BYTE:b" to decode) and the
// packet's bytes. Fields are little-endian and follow each other without gaps.
// Types: BYTE, BOOLEAN (1 byte), WORD, SHORTINT (2), DWORD, LONGINT (4),
// QWORD (8); SHORTINT and LONGINT are signed.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CPacketTranslator {
public:
    CPacketTranslator();
    CPacketTranslator(char itemSeparator, char pairSeparator);
    virtual ~CPacketTranslator();
    CPacketTranslator(const CPacketTranslator&) = delete;
    CPacketTranslator& operator=(const CPacketTranslator&) = delete;

    // Builds the packet of "TYPE:VALUE" items (blanks ignored, any case);
    // stores its length in *size and returns the bytes, which stay valid until
    // the next BuildPacket or the destruction. An unknown type (or an item
    // without a pair separator) gives length 0 and null.
    virtual unsigned char* BuildPacket(const char* text, int* size);
    // Decodes `data` by "TYPE:NAME" items (used exactly as written) into
    // (name, decimal value) pairs. Items that are not two-part or name an
    // unknown type are skipped; decoding stops at the first field that would
    // reach beyond dataSize bytes.
    virtual void ParsePacket(const char* format, const unsigned char* data, int dataSize,
                             std::vector<std::pair<std::string, std::string>>& out);

    char itemSeparator;
    char pairSeparator;
    std::string lastText;
    std::vector<std::string> types;
    std::vector<std::string> values;

private:
    void InitTypes();

    std::map<std::string, int> m_sizes;
    std::map<std::string, bool> m_signed;
    std::vector<unsigned char> m_packet;
    int m_packetSize = 0;
};
