#pragma once
// The calibration NV element store: one element per calibrated NV item of
// the catalogue, found by NV id (enumeration) or by the calibration element's key
// (NV mode id, measurement type, state). Computations stage their results
// here; elements holding data are later written to the phone or a backup
// file. Lookups search the catalogue list in registration order and take
// the first match.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "phonelib/caldata/CalibrationElement.h"
#include "phonelib/caldata/TRUX_NamedVector.h"

class Diag_FTM;
class DiagFtmCellular;
class DataLogFileHandler;
class NVTool_Manager;

class TRUX_CalNVManager {
public:
    // Write results record of WriteToPhone: 1,024 entries of 56 bytes, then
    // the entry count (uint32).
    static constexpr size_t kResultEntries = 1024;
    static constexpr size_t kResultEntrySize = 56;
    static constexpr size_t kResultCountOffset = kResultEntries * kResultEntrySize;
    static constexpr size_t kResultsSize = kResultCountOffset + 4;
    // Working buffers of phone and NV tool transfers.
    static constexpr uint32_t kWorkBufferSize = 786432;

    // A raw item of the backup and RFNV lists; EFS items carry a path.
    struct NvItemRecord {
        uint16_t nvId = 0;
        std::vector<uint8_t> data;
    };
    struct EfsItemRecord {
        std::string path;
        std::vector<uint8_t> data;
    };

    TRUX_CalNVManager();
    virtual ~TRUX_CalNVManager();
    TRUX_CalNVManager(const TRUX_CalNVManager&) = delete;
    TRUX_CalNVManager& operator=(const TRUX_CalNVManager&) = delete;

    // Keeps the handle's FTM commands and their diag client and hands both
    // to every catalogue element.
    void SetPhoneInterface(DiagFtmCellular* ftm, Diag_FTM* phone);
    void SetPhoneInterface(DiagFtmCellular* ftm);
    void SetLogHandler(DataLogFileHandler* log);

    // Makes the element of the kind the key asks for and appends it to the
    // catalogue list. The flag is not used. Always true.
    bool RegisterElement(int32_t nvId, const std::string& name, int32_t count, int32_t dataType, int32_t flag,
                         int32_t measurementType, int32_t nvModeId, int32_t state);
    // Elements of the OEM list are written and counted, never looked up.
    void AddOemElement(std::unique_ptr<TRUX_CalSpecElement> element);
    size_t OemElementCount() const { return m_oemElements.size(); }

    // Destroys every OEM and catalogue element; the owner drops the store
    // afterwards. Always true.
    virtual bool Clear();
    // Fresh catalogue elements: values, binary and stored data and the
    // holds-data flags start again from zero.
    bool ClearData();

    size_t ElementCount() const { return m_elements.size(); }
    TRUX_CalSpecElement& ElementAt(size_t index);

    // Throws CTRUX_Exception (code -1) when no element has the key.
    TRUX_CalSpecElement& GetElementSpecByMeasurementType(int nvModeId, int measurementType, int state);
    bool HasElementSpec(int nvModeId, int measurementType, int state) const;
    // -1 when no element has the key.
    int32_t GetNvIdByMeasurementType(int nvModeId, int measurementType, int state) const;
    bool HasEnumeration(int nvId) const;
    // Null when none; a negative id throws TRUX_CalDataManager_Exception*.
    TRUX_CalSpecElement* GetElementByEnumeration(int nvId);

    // Binary data of up to 128 bytes into the element of the NV id; written
    // through to the phone when asked. False for an unknown id.
    bool SetElementBinaryData(int32_t nvId, const uint8_t* data, bool writeToPhone);
    // Stages values and fills the 181-byte values record (may be null).
    bool SetElementValues(const TRUX_NamedIntVector& values, int nvModeId, int measurementType, int state, bool dump,
                          bool holdsData, uint8_t* valuesRecord);
    // Stages stored data and fills the 3,985-byte NV information record
    // (may be null).
    bool SetElementBlob(const uint8_t* data, int32_t length, int nvModeId, int measurementType, int state, bool dump,
                        bool holdsData, uint8_t* infoRecord);
    bool GetElementBlob(uint8_t* destination, uint32_t* lengthInOut, int nvModeId, int measurementType, int state);

    // Older names of the staging calls.
    bool SetElementIntVector(const TRUX_NamedIntVector& values, int nvModeId, int measurementType, int state,
                             bool log, bool pending, uint8_t* record)
    {
        return SetElementValues(values, nvModeId, measurementType, state, log, pending, record);
    }
    bool SetElementPayload(const uint8_t* payload, size_t size, int nvModeId, int measurementType, int state,
                           bool log, bool pending, uint8_t* record)
    {
        return SetElementBlob(payload, static_cast<int32_t>(size), nvModeId, measurementType, state, log, pending,
                              record);
    }
    bool GetElementPayload(uint8_t* buffer, uint32_t* size, int nvModeId, int measurementType, int state)
    {
        return GetElementBlob(buffer, size, nvModeId, measurementType, state);
    }

    // 0 detect, 1 classic NV items, 2 detect and queue on the FTM sequencer;
    // values above 2 are refused.
    bool SetWriteToPhoneMethod(int method);
    int GetWriteToPhoneMethod() const { return m_writeMethod; }
    bool SetEarlyExit(bool enable, int count, const uint16_t* nvIds);
    bool EnableEarlyExitWriteToPhone(bool enable, int count, const uint16_t* nvIds)
    {
        return SetEarlyExit(enable, count, nvIds);
    }
    bool IsEarlyExitEnabled() const { return m_earlyExit; }
    const std::vector<int32_t>& EarlyExitExceptions() const { return m_earlyExitExceptions; }

    // Probes the phone's RFNV access once, while the access method is 0:
    // 1 when the RFNV read answers, 2 when the version 2 read answers with
    // status 0 as well; keeps the phone's maximum transfer size.
    void DetectRfnvAccess();
    void ProbeRfnvAccess() { DetectRfnvAccess(); }
    int GetRfnvAccess() const { return m_access; }
    uint16_t GetMaxTransferSize() const { return m_maxTransfer; }

    // The write pass over every element holding data; results: the
    // 57,348-byte results record.
    bool WriteToPhone(uint8_t* results);
    bool WriteToPhone(void* results) { return WriteToPhone(static_cast<uint8_t*>(results)); }
    bool WriteElementToPhone(int32_t nvId);
    bool ReadRfnvItemFromPhone(int32_t nvId, NvItemRecord* out, uint16_t* status);
    // Reads each listed item by RFNV into the backup list; every status is
    // reported.
    void BackupNVItems(const uint16_t* nvIds, uint16_t* statuses, uint16_t count);
    void CopyRfnvItemsFromNvTool(NVTool_Manager* tool, uint16_t* count);
    bool UpdateElementFromNvTool(NVTool_Manager* tool, uint16_t nvId, int32_t nvModeId);
    bool RemoveRfnvItems(NVTool_Manager* tool, uint16_t* countInOut, uint16_t* nvIds);

    const std::vector<NvItemRecord>& BackupItems() const { return m_backupItems; }
    const std::vector<NvItemRecord>& RfnvItems() const { return m_rfnvItems; }
    const std::vector<EfsItemRecord>& EfsItems() const { return m_efsItems; }

    // Backup files are not part of this build yet: each logs that and
    // reports failure.
    bool CreateZBK(const char* path, int fileKind);
    bool CreateZBKByNVList(const char* path, int fileKind, const void* nvList);

protected:
    DiagFtmCellular* m_ftm = nullptr;
    Diag_FTM* m_phone = nullptr;
    DataLogFileHandler* m_log = nullptr;
    void LogLine(uint32_t category, const std::string& text) const;

private:
    void RegisterCatalogue();
    bool NotAvailable(const char* operation) const;
    bool ReadRfnv(uint16_t nvId, uint8_t* buffer, uint32_t* length, uint16_t* status);
    // Writes one element; fills the next results entry while there is room.
    bool WriteOne(TRUX_CalSpecElement& element, uint8_t* results, uint32_t& entries, bool catalogue);

    bool m_deferredWrite = false;
    uint16_t m_maxTransfer = 0;
    int32_t m_access = 0;
    int32_t m_writeMethod = 0;
    std::vector<std::unique_ptr<TRUX_CalSpecElement>> m_elements;
    std::vector<std::unique_ptr<TRUX_CalSpecElement>> m_oemElements;
    std::vector<NvItemRecord> m_backupItems;
    std::vector<NvItemRecord> m_rfnvItems;
    std::vector<EfsItemRecord> m_efsItems;
    bool m_earlyExit = false;
    std::vector<int32_t> m_earlyExitExceptions;
};
