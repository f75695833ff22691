#include "phonelib/ftm/InflateToByteVector.h"

#include "phonelib/diag/DiagPacketBuffer.h"

int InflateToByteVector(std::vector<uint8_t>& out, const uint8_t* source, size_t sourceLength)
{
    if (out.empty())
        out.resize(3000000);
    unsigned long length = out.size();
    const int status = TRUX_Uncompress(out.data(), &length, source, sourceLength);
    if (status == 0)
        out.resize(length);
    return status;
}
