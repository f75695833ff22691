#pragma once
// The calibration NV element store: one element per calibrated NV item of
// the catalogue, found by NV id (enumeration) or by the calibration element's key
// (NV mode id, measurement type, state). Computations stage their results
// here; pending elements are later written to the phone or a backup file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "phonelib/caldata/CalibrationElement.h"
#include "phonelib/caldata/TRUX_NamedVector.h"

class Diag_FTM;
class DiagFtmCellular;
class DataLogFileHandler;

class TRUX_CalNVManager {
public:
    TRUX_CalNVManager();
    virtual ~TRUX_CalNVManager();
    TRUX_CalNVManager(const TRUX_CalNVManager&) = delete;
    TRUX_CalNVManager& operator=(const TRUX_CalNVManager&) = delete;

    void SetPhoneInterface(DiagFtmCellular* ftm, Diag_FTM* phone);
    void SetLogHandler(DataLogFileHandler* log) { m_log = log; }

    // Drops the elements added at run time, then ClearData.
    virtual bool ClearAll();
    // Clears every element's data and pending state.
    bool ClearData();

    size_t ElementCount() const { return m_elements.size(); }
    TRUX_CalSpecElement& ElementAt(size_t index);

    // Throws CTRUX_Exception when no element has the key.
    TRUX_CalSpecElement& GetElementSpecByMeasurementType(int nvModeId, int measurementType, int state);
    bool HasElementSpec(int nvModeId, int measurementType, int state) const;
    bool HasEnumeration(int index) const;
    TRUX_CalSpecElement* GetElementByEnumeration(int index);

    // Stages values (value form of the record); always true.
    bool SetElementIntVector(const TRUX_NamedIntVector& values, int nvModeId, int measurementType, int state,
                             bool log, bool pending, uint8_t* record);
    // Stages a raw payload (payload form of the record); always true.
    bool SetElementPayload(const uint8_t* payload, size_t size, int nvModeId, int measurementType, int state,
                           bool log, bool pending, uint8_t* record);
    bool GetElementPayload(uint8_t* buffer, uint32_t* size, int nvModeId, int measurementType, int state);

    bool SetWriteToPhoneMethod(int method);
    int GetWriteToPhoneMethod() const { return m_writeMethod; }
    bool EnableEarlyExitWriteToPhone(bool enable, int count, const uint16_t* nvIds);
    bool IsEarlyExitEnabled() const { return m_earlyExit; }
    const std::vector<int32_t>& EarlyExitExceptions() const { return m_earlyExitExceptions; }

    // Phone writing and backup files are not part of this build yet: each
    // logs that and reports failure.
    bool WriteToPhone(void* results);
    bool CreateZBK(const char* path, int fileKind);
    bool CreateZBKByNVList(const char* path, int fileKind, const void* nvList);
    bool BackupNVItems(const char* path, const uint16_t* nvIds, int count);

    // Adds an element after the catalogue's rows (dropped again by ClearAll).
    void RegisterElement(int32_t nvId, const char* name, int32_t count, int32_t dataType, int32_t flag,
                         int32_t measurementType, int32_t nvModeId, int32_t state);

protected:
    DiagFtmCellular* m_ftm = nullptr;
    Diag_FTM* m_phone = nullptr;
    DataLogFileHandler* m_log = nullptr;
    void LogLine(uint32_t category, const std::string& text) const;

private:
    void RegisterCatalogue();
    void LogElement(const TRUX_CalSpecElement& element, const uint8_t* bytes, size_t length) const;
    bool NotAvailable(const char* operation) const;

    std::vector<std::unique_ptr<TRUX_CalSpecElement>> m_elements;
    size_t m_catalogueSize = 0;
    int m_writeMethod = 0;
    bool m_earlyExit = false;
    std::vector<int32_t> m_earlyExitExceptions;
};
