#pragma once
// Exception of the library's calibration layers: one message text of at most
// 255 characters, formatted printf-style when thrown.
#include <cstddef>

class TRUX_CalDataManager_Exception {
public:
    explicit TRUX_CalDataManager_Exception(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual ~TRUX_CalDataManager_Exception() = default;

    // The message text (points into the object).
    virtual const char* what() const { return m_message; }
    // Copies at most min(size, 256) bytes including the terminator; always
    // terminated (size 0 copies nothing). Returns 1.
    virtual int GetMessage(char* buffer, size_t size) const;

private:
    char m_message[256];
};
