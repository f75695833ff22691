#pragma once
// Repository switches and numbers that shape the message streams, profiling,
// result logs and error reports, and the server's own fixed texts.

namespace ServerSettings {

// Message streams.
inline constexpr char enableServerDebugLogsOutput[] = "enableServerDebugLogsOutput";
inline constexpr char disableLogOut[] = "disableLogOut";
inline constexpr char disableErrorOut[] = "disableErrorOut";
inline constexpr char disableDebugOut[] = "disableDebugOut";
inline constexpr char disableTPLOut[] = "disableTPLOut";
inline constexpr char Multi_DUT_Index[] = "Multi_DUT_Index";
inline constexpr char ExecutablePath[] = "ExecutablePath";
inline constexpr char DatabasesPath[] = "DatabasesPath";

// Module folder.
inline constexpr char dllName[] = "dllName";

// Time profiling.
inline constexpr char EnableProfiling[] = "EnableProfiling";
inline constexpr char ProfilerBitMask[] = "ProfilerBitMask";
inline constexpr int ProfilerBitMaskDefault = 62463;             // 0xF3FF
inline constexpr char SequenceWindowBitMask[] = "SequenceWindowBitMask";
inline constexpr int SequenceWindowBitMaskDefault = 1107299328;  // 0x42000C00
inline constexpr char ProfilerStylesheet[] = "ProfilerStylesheet";

// Error reports, data sets and result logs.
inline constexpr char suppressModalDlg[] = "suppressModalDlg";
inline constexpr char logDatasetErrorsToErrorWindow[] = "logDatasetErrorsToErrorWindow";
inline constexpr char currentDomIndexValue[] = "currentDomIndexValue";
inline constexpr char dsLogID[] = "dsLogID";
inline constexpr char TESTTIME_AGGREGATOR[] = "TESTTIME_AGGREGATOR";
inline constexpr char XmlLogSubfolder[] = "XML\\";
inline constexpr char CalConfigToDomIndex[] = "CalConfigToDomIndex";
inline constexpr char NumMapsCalCfgToDomIdx[] = "NumMapsCalCfgToDomIdx";

// Log configuration defaults.
inline constexpr char DefaultLogFolder[] = "C:\\Zentrova\\Log";
inline constexpr char DefaultLogFileNamePattern[] = "%PCNAME%-%DATE%-%TREENAME%";
inline constexpr char DefaultStylesheetFolder[] = "C:\\Program Files (x86)\\Zentrova\\KIVRA\\MORLStyleSheets";
inline constexpr char DefaultUserDefinedNamePattern[] = "UserDefine-%SN%-%DATE_TIME%-%TECHNOLOGIES%-%DUT_ID%";

// XML parser class names (MSXML 6 and 4).
inline constexpr char XmlDocumentClass6[] = "Msxml2.DOMDocument.6.0";
inline constexpr char XmlDocumentClass4[] = "Msxml2.DOMDocument.4.0";

// Name prefix of every shared-memory object of the shared-variable map.
inline constexpr char SharedMemoryNamePrefix[] = "Local\\{6F1C2A94-3B7E-4D05-9A8C-52E1D7B430F6}-";

// Versions requested from the versioned factories.
inline constexpr char CommandInterpreterVersion[] = "1.0";
inline constexpr char CalPathManagerVersion[] = "1.0";
inline constexpr char UIManagerVersion[] = "1.0";

// The base test node's registry record.
inline constexpr char BaseTestClassName[] = "VOVIRE_CTest";
inline constexpr char BaseTestClassVersion[] = "sizeof(VOVIRE_CTEST)";

} // namespace ServerSettings
