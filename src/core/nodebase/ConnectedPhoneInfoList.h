#pragma once
// The station's phones under test, kept in the repository's map shared
// between the station's server processes: one entry per phone (COM port,
// UUT id, baseband id, software revision, path, serial number). Every load
// and save runs under the station lock "cpinfo", so that a reader never sees
// another process's half-written list.

#include <cstdint>
#include <string>
#include <vector>

class IGlobalRepository;

struct ConnectedPhoneInfo {
    std::string comPort;
    std::string uutId;
    std::string basebandId;
    std::string swRev;
    std::string path;
    std::string serialNumber;
};

class ConnectedPhoneInfoList {
public:
    ConnectedPhoneInfoList();

    // Removes every entry and writes "cpinfo_numphones" = 0.
    void Clear();
    void AddPhone(const std::string& comPort, const std::string& uutId, const std::string& basebandId,
                  const std::string& swRev, int32_t path, const std::string& serialNumber);
    void SaveToRepository();
    void LoadFromRepository();

    size_t Size() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    // The index must be below Size().
    const ConnectedPhoneInfo& operator[](size_t index) const { return m_entries[index]; }
    const std::vector<ConnectedPhoneInfo>& Entries() const { return m_entries; }

    // Name of the station lock around the list's repository copy.
    static constexpr const char* kLockName = "cpinfo";

private:
    void SaveLocked();

    std::vector<ConnectedPhoneInfo> m_entries;
    IGlobalRepository* m_repository;
};
