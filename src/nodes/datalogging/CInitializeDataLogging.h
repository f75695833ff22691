#pragma once
// The initialize-data-logging node, which opens a logged run: it records
// the run's start time and tree identity, opens one test collection per
// connected phone in the data loggers with the station's information,
// empties the run lists of the finalize node and opens the profile log.

#include <cstdint>
#include <string>

#include "core/nodebase/CCommonAlgorithmManager.h"

class CXMLDataLoggerAdapter;
class IUIManager;

class CInitializeDataLogging : public CCommonAlgorithmManager {
public:
    CInitializeDataLogging();

    bool Init() override { return true; }
    bool Run() override;
    bool Exit() override { return true; }
    void BuildDataSets() override {}

    virtual bool CheckDllVersion();
    virtual bool ParseTreeFileName(std::string& errors);
    virtual void StoreTreeIdentity();
    virtual void LogStationInfo(CXMLDataLoggerAdapter& adapter);
    virtual void LogLibraryMode(CXMLDataLoggerAdapter& adapter);
    virtual void GetTreeRevision(std::string& revision);
    virtual void GetLinkedFilePath(std::string& path);
    void GetUncPath(const std::string& path, std::string& out);

    std::string treeImageName;
    std::string uutType;
    std::string treeVersionMajor = "-1";
    std::string treeVersionMinor = "0";
    uint8_t logPathMode = 0;
    bool serverLogging = false;
    int32_t clearHtmlWindow = 1;

    // The DLL name and version texts of the last run (process-wide).
    static std::string& DllName();
    static std::string& DllVersion();

protected:
    // The tree file path of the facade, else the tool folder.
    std::string TreeFilePath() const;
    // The part after the last separator without its extension ("" without one).
    static std::string FileNameOf(const std::string& path);

    IUIManager* m_uiManager;
    IGlobalRepository* m_repository;
};

class DEVud_InitializeDataLogging final : public CInitializeDataLogging {
public:
    VOVIRE_CTestClassInfo* GetClassInfo() override;
};

// The sequencer's initialize node: restarts the phone library's text logs,
// parses the tree name without failing and writes a DLL banner.
class CMORLInitializeDataLogging : public CInitializeDataLogging {
public:
    CMORLInitializeDataLogging() { clearHtmlWindow = 0; }
    bool Init() override;
    bool Exit() override;
    bool CheckDllVersion() override;
    bool ParseTreeFileName(std::string& errors) override;
    void StoreTreeIdentity() override;
};

class DEVud_KIVRA_InitializeDataLogging final : public CMORLInitializeDataLogging {
public:
    VOVIRE_CTestClassInfo* GetClassInfo() override;
};
