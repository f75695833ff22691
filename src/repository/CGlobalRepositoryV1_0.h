#pragma once
// The repository implementation: configuration loading on first use (the
// built-in software and station documents, the server environment
// variables, the station and equipment configuration files), configuration
// groups, the messages it queues while it loads, and the configuration-file
// look-ups.
//
// Configuration groups: 2 built-in station defaults, 3 built-in software
// defaults, 6 equipment, 7 station file and client items; clearing 5 clears
// 6, 7 and 8; items for 0, 4, 5, 9 and 10 are never stored.
#include "repository/IGlobalRepository.h"
#include "repository/config/EquipmentConfiguration.h"
#include "repository/config/GenericConfiguration.h"
#include "repository/config/IConfigurationOwner.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CGlobalRepositoryV1_0 : public IGlobalRepository, public IConfigurationOwner {
public:
    struct DeferredConfigError {
        std::string name;     // error name
        std::string message;
    };

    CGlobalRepositoryV1_0();
    ~CGlobalRepositoryV1_0() override;

    // Loads the built-in documents, the numbered "ConfigDatabasePath"
    // environment variables and the station and equipment files; messages are
    // queued meanwhile (see FlushPendingMessages). The argument is not used.
    void LoadDefaultConfiguration(const std::string& unused) override;
    void AddEquipmentConfigItem(const EquipmentConfigTypes::CommonEquipment& item) override;
    void AddStationConfigItem(const GenericConfigItem& item) override;
    void ClearGroup(int32_t group) override;
    void LoadLocalStationConfiguration() override;

    // Stores a configuration item under a group (no lifetime; any earlier
    // lifetime of the key is dropped). A null value stores nothing.
    void SetGroupItem(int32_t group, const std::string& key, const EquipCommTL_Type* value);
    void SetGroupItem(int32_t group, const std::string& key, const std::string* value);
    void SetGroupItem(int32_t group, const std::string& key, const int* value);
    void SetGroupItem(int32_t group, const std::string& key, const bool* value);
    void SetGroupItem(int32_t group, const std::string& key, const long* value);
    void SetGroupItem(int32_t group, const std::string& key, const double* value);

    // The same, as the configuration readers store items.
    void SetGroupString(int32_t group, const std::string& key, const std::string& value) override;
    void SetGroupDouble(int32_t group, const std::string& key, double value) override;
    void SetGroupInt(int32_t group, const std::string& key, int32_t value) override;
    void SetGroupLong(int32_t group, const std::string& key, int32_t value) override;  // stored as long
    void SetGroupBool(int32_t group, const std::string& key, bool value) override;
    void SetGroupLinkType(int32_t group, const std::string& key, EquipCommTL_Type value) override;
    void AppendEquipment(const EquipmentConfigItem& item) override;

    // Configuration-file look-ups.
    std::string FindConfigFile(const std::string& folderKey, const std::string& fileKey);
    std::string GetConfigDatabaseFilePath(const std::string& fileKey);
    std::string GetDutPath(const std::string& pathKey);
    // 0 calibration database, 1 equipment configuration, 2 station
    // configuration; empty for any other kind.
    std::string GetConfigurationFilePath(int kind);

    // Messages of the repository and its readers: queued while loading,
    // written to the debug / error stream otherwise.
    void ReportDebug(const std::string& text);
    void ReportError(const std::string& text) override;
    // Queued while loading; otherwise thrown at once as CApplicationException.
    void ReportConfigError(const std::string& name, const std::string& message);

    // After a load: writes the queued messages and throws the deferred
    // configuration errors as one "GENERAL_EXCEPTION". Nothing happens while
    // loading.
    void FlushPendingMessages();

    bool IsLoading();
    // Messages queued by the last load and not yet flushed.
    std::vector<std::string> PendingDebugMessages();
    std::vector<std::string> PendingErrorMessages();
    // Keys recorded for a group, in index order (a key may repeat).
    std::vector<std::string> GroupKeys(int32_t group);

private:
    template <class T>
    void StoreGroupItem(int32_t group, const std::string& key, const T* value);
    int MultiDutIndex();
    bool LoadMultiDutIndexAndSoftwareDefaults();
    bool LoadStationConfigurationFile();
    bool LoadEquipmentConfigurationFile();

    bool loading_ = false;
    std::vector<std::string> pendingDebug_;
    std::vector<std::string> pendingErrors_;
    std::vector<DeferredConfigError> deferredConfigErrors_;
    std::multimap<int32_t, std::string> groupIndex_;
    EquipmentConfigTypes::EquipmentConfiguration equipmentConfiguration_;
    GenericConfigTypes::GenericConfiguration genericConfiguration_;
};
