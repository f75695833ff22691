#include "core/nodebase/ConnectedPhoneInfoList.h"

#include <cstdlib>

#include "core/nodebase/StationLock.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"

namespace {

std::string Indexed(const char* key, size_t i) { return key + std::to_string(i); }

// Splits a joined id list; an empty text is one empty item.
std::vector<std::string> SplitIds(const std::string& text) {
    if (text.empty()) return {std::string()};
    return SplitString(text, ',');
}

}  // namespace

ConnectedPhoneInfoList::ConnectedPhoneInfoList() : m_repository(GetGlobalRepository()) {}

void ConnectedPhoneInfoList::Clear() {
    StationLock lock(kLockName);
    m_entries.clear();
    m_repository->SetSharedInt("cpinfo_numphones", 0);
}

void ConnectedPhoneInfoList::AddPhone(const std::string& comPort, const std::string& uutId,
                                      const std::string& basebandId, const std::string& swRev, int32_t path,
                                      const std::string& serialNumber) {
    m_entries.push_back(ConnectedPhoneInfo{comPort, uutId, basebandId, swRev, std::to_string(path), serialNumber});
}

void ConnectedPhoneInfoList::SaveToRepository() {
    StationLock lock(kLockName);
    SaveLocked();
}

void ConnectedPhoneInfoList::SaveLocked() {
    IGlobalRepository& r = *m_repository;
    r.SetSharedInt("cpinfo_numphones", static_cast<long>(m_entries.size()));
    std::string uutIds, paths, basebandIds;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const ConnectedPhoneInfo& e = m_entries[i];
        r.SetSharedString(Indexed("cpinfo_comport", i), e.comPort);
        r.SetSharedString(Indexed("cpinfo_uutid", i), e.uutId);
        r.SetSharedString(Indexed("cpinfo_basebandID", i), e.basebandId);
        r.SetSharedString(Indexed("cpinfo_swRev", i), e.swRev);
        r.SetSharedString(Indexed("cpinfo_path", i), e.path);
        r.SetSharedString(Indexed("cpinfo_serno", i), e.serialNumber);
        uutIds += e.uutId + ",";
        paths += e.path + ",";
        basebandIds += e.basebandId + ",";
    }
    if (m_entries.empty()) return;
    long active = 0;
    if (r.HasKey("boolMultiPhoneTest") && r.GetInt("boolMultiPhoneTest") != 0 && r.HasKey("UUTIndexToString")) {
        active = r.GetInt("UUTIndexToString");
        if (active < 0 || active >= static_cast<long>(m_entries.size())) active = 0;
    }
    r.SetSharedString("UUTID", m_entries[static_cast<size_t>(active)].uutId);
    r.SetSharedString("BasebandID", m_entries[static_cast<size_t>(active)].basebandId);
    uutIds.pop_back();
    paths.pop_back();
    basebandIds.pop_back();
    r.SetSharedString("MultipleUUTIDString", uutIds);
    r.SetSharedString("MultipleUUTPathString", paths);
    r.SetSharedString("MultipleBasebandIDString", basebandIds);
    r.SetSharedString("MultipleBasebandPathString", paths);
}

void ConnectedPhoneInfoList::LoadFromRepository() {
    StationLock lock(kLockName);
    IGlobalRepository& r = *m_repository;
    size_t m = m_entries.size();
    if (r.HasKey("cpinfo_numphones")) {
        const long n = r.GetInt("cpinfo_numphones");
        m_entries.clear();
        for (long i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(i);
            const std::string path = r.GetString(Indexed("cpinfo_path", k), "");
            AddPhone(r.GetString(Indexed("cpinfo_comport", k), ""), r.GetString(Indexed("cpinfo_uutid", k), ""),
                     r.GetString(Indexed("cpinfo_basebandID", k), ""), r.GetString(Indexed("cpinfo_swRev", k), ""),
                     std::atoi(path.c_str()), r.GetString(Indexed("cpinfo_serno", k), ""));
        }
        m = n > 0 ? static_cast<size_t>(n) : 0;
    } else {
        AddPhone("AUTO", "None", "", "", 1, "");
    }
    if (m == 0) return;

    const std::vector<std::string> uutIds =
        SplitIds(r.HasKey("MultipleUUTIDString") ? r.GetString("MultipleUUTIDString") : std::string());
    const std::vector<std::string> basebandIds =
        SplitIds(r.HasKey("MultipleBasebandIDString") ? r.GetString("MultipleBasebandIDString") : std::string());
    const std::vector<std::string> paths = SplitIds(r.GetString("MultipleUUTPathString", ""));
    if (uutIds.size() < m || basebandIds.size() < m || paths.size() < m) return;
    bool same = true;
    for (size_t i = 0; i < m && same; ++i) {
        const ConnectedPhoneInfo& e = m_entries[i];
        same = e.uutId == uutIds[i] && e.path == paths[i] && e.basebandId == basebandIds[i];
    }
    if (same) return;
    for (size_t i = 0; i < m; ++i) {
        ConnectedPhoneInfo& e = m_entries[i];
        e.uutId = uutIds[i];
        e.basebandId = basebandIds[i];
        e.path = paths[i];
        e.comPort.clear();
        e.swRev.clear();
        e.serialNumber.clear();
    }
    SaveLocked();
}
