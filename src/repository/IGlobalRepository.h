#pragma once
// The process-wide key/value repository: typed values with lifetimes, a
// second tier of text values in shared memory, the equipment list and the
// folder and configuration-file look-ups. Keys are case-insensitive and
// blanks inside them do not count (key normal form).
//
// Lifetimes of values written through the setters:
//   0  removed by the first typed read that finds it (read once)
//   1  removed at the end of a data-logging run   (RemoveValuesUpToLifetime(1))
//   2  removed when the unit under test changes   (RemoveValuesUpToLifetime(2))
//   3+ kept until removed or its configuration group is cleared
//   <0 removed by every RemoveValuesUpToLifetime
// Configuration items (SetGroupItem) have no lifetime.
//
// Every operation is serialised by one lock, so the repository may be used
// from several threads (phone receive threads, the run thread).
#include "repository/CIPCMap.h"
#include "repository/HeterogenousMap.h"
#include "repository/config/EquipmentConfigItem.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct GenericConfigItem;
namespace EquipmentConfigTypes {
class CommonEquipment;
}

class IGlobalRepository {
public:
    // Configuration operations, implemented by CGlobalRepositoryV1_0.
    virtual void LoadDefaultConfiguration(const std::string& unused) = 0;
    virtual void AddEquipmentConfigItem(const EquipmentConfigTypes::CommonEquipment& item) = 0;
    virtual void AddStationConfigItem(const GenericConfigItem& item) = 0;
    virtual void ClearGroup(int32_t group) = 0;
    virtual void LoadLocalStationConfiguration() = 0;

    // Typed reads. Without a default: the own value (read-once values are
    // consumed), else the shared variable converted like atoi/atof; throws
    // CApplicationException "GENERAL_CONFIG_NO_GET" when neither exists or
    // the own value has another type. With a default: the default when
    // HasKey is false, else the read without default.
    // GetInt reads values stored as long, int or EquipCommTL_Type.
    virtual long GetInt(const std::string& key, long defaultValue);
    virtual long GetInt(const std::string& key);
    virtual double GetDouble(const std::string& key, double defaultValue);
    virtual double GetDouble(const std::string& key);
    virtual std::string GetString(const std::string& key, const std::string& defaultValue);
    virtual std::string GetString(const std::string& key);
    virtual bool GetBool(const std::string& key, bool defaultValue);
    virtual bool GetBool(const std::string& key);
    // True when the key is an own value or a shared variable.
    virtual bool HasKey(const std::string& key);

    // Typed writes: replace any previous value of any type and its lifetime.
    virtual void SetInt(const std::string& key, long value, int lifetime);
    virtual void SetDouble(const std::string& key, double value, int lifetime);
    virtual void SetString(const std::string& key, const std::string& value, int lifetime);
    virtual void SetBool(const std::string& key, bool value, int lifetime);

    // Shared variables (numbers are stored as their text).
    virtual void SetSharedString(const std::string& key, const std::string& value);
    virtual void SetSharedDouble(const std::string& key, double value);
    virtual void SetSharedInt(const std::string& key, long value);

    // Replaces the caller's vector with a copy of the equipment list.
    virtual void GetEquipmentList(std::vector<EquipmentConfigItem>& list);
    // Folder of the module named by "dllName" (the executable's folder when
    // no loaded module has that name).
    virtual std::string GetServerFolder();
    // The key's text as an absolute path: a relative text is taken below the
    // server folder.
    virtual std::string ResolvePath(const std::string& key);

    virtual ~IGlobalRepository();

    // Typed write of any copyable value type.
    template <class T>
    void SetContainerItem(const std::string& key, const T& value, int lifetime)
    {
        const std::string k = Normalise(key);
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        values_.Set(k, value);
        lifetimes_[k] = lifetime;
    }

    // Copies the own value of exactly type T (never a shared variable), then
    // applies the read-once rule. Throws "GENERAL_CONFIG_NO_GET" when the key
    // is missing (description: the normalised key) or holds another type.
    template <class T>
    void GetItem(const std::string& key, T& value)
    {
        const std::string k = Normalise(key);
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        values_.Get(k, value);
        RemoveIfReadOnce(k);
    }

    void RemoveValue(const std::string& key);
    void RemoveIfReadOnce(const std::string& key);
    // Removes every value whose lifetime is <= lifetime.
    void RemoveValuesUpToLifetime(int lifetime);

protected:
    IGlobalRepository();
    IGlobalRepository(const IGlobalRepository&) = delete;
    IGlobalRepository& operator=(const IGlobalRepository&) = delete;

    static std::string Normalise(const std::string& key);

    // Appends to the equipment list / empties it (equipment configuration).
    void AppendToEquipmentList(const EquipmentConfigItem& item);
    void ClearEquipmentList();

    HeterogenousMap values_;
    CIPCMap shared_;
    std::map<std::string, int32_t> lifetimes_;
    std::vector<EquipmentConfigItem> equipment_;
    std::recursive_mutex mutex_;
};

// The process-wide repository; the first call builds and loads it (safe
// when several threads make the first call at once).
IGlobalRepository* GetGlobalRepository();

// Every program that uses the repository lets the lower layers read its
// boolean settings (base/ServiceHooks.h): installed once at start-up.
bool InstallRepositoryFlagReader();
inline const bool kRepositoryFlagReaderInstalled = InstallRepositoryFlagReader();

// Fills a printf-like template from repository values, one key per
// placeholder: %d/%i GetInt ("%ld"), %f/%g GetDouble ("%f"), %s GetString,
// %% a single "%"; with useValues false the key texts themselves. Any other
// placeholder letter throws "GENERAL_EXCEPTION" "Invalid format specifier"
// (result then holds the text built so far).
void FormatWithRepositoryValues(std::string& result, const std::string& format,
                                const std::vector<std::string>& keys, bool useValues);
void FormatWithRepositoryValues(IGlobalRepository& repository, std::string& result,
                                const std::string& format, const std::vector<std::string>& keys,
                                bool useValues);
