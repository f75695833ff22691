#pragma once
// The transport of an instrument session: moves bytes and command lines over
// one link (GPIB, VXI-11 over TCP/IP, serial, VISA, a user library or a
// simulator). Transports report failures through their bool results and
// throw only while being built. Deleting a transport closes its link.
#include <cstddef>
#include <cstdint>
#include <string>

class IEquipCommTL {
public:
    virtual ~IEquipCommTL() = default;
    // Sends the bytes as given.
    virtual bool Write(const char* data, size_t count) = 0;
    // Sends one command line; the transport adds the terminator its link needs.
    virtual bool WriteString(const std::string& text) = 0;
    // Reads a block into the buffer and reports how many bytes it holds.
    virtual bool ReadBinary(char* buffer, size_t size, size_t& count) = 0;
    virtual bool ReadExact(char* buffer, size_t size) = 0;
    // Reads one reply and replaces the text with it.
    virtual bool ReadString(std::string& reply) = 0;
    // One command and its reply.
    virtual void Query(const std::string& command, std::string& reply) = 0;
    virtual bool IsConnected() = 0;
    virtual bool LastOperationOk() = 0;
    virtual bool DeviceClear() = 0;
    virtual bool SerialPoll(unsigned char& status) = 0;
    virtual bool SetTimeout(double seconds) = 0;
    virtual double GetTimeout() = 0;
    // The GPIB primary address for the GPIB transport; 0 for the others.
    virtual int GetNativeHandle() = 0;
    virtual void Close() = 0;
};
