#pragma once
// Data loggers: the XML result log of one unit under test, grown while a run
// proceeds and saved, turned into text or transformed with a stylesheet.
//
// "Current" always means the newest of its kind (the last test of the
// collection, the last data-set collection of that test, ...). An operation
// whose target does not exist does nothing.
#include <cstdint>
#include <memory>
#include <string>

class CApplicationException;
class TestCollectionLog;
class TestLog;

class IDataLogger {
public:
    IDataLogger();
    virtual ~IDataLogger();
    IDataLogger(const IDataLogger&) = delete;
    IDataLogger& operator=(const IDataLogger&) = delete;

    // Saves the collection: the document goes to `path` with its extension
    // replaced by ".xml"; with alsoCompressed a gzip copy of the same bytes
    // goes to `path` itself. Nothing happens without a collection.
    virtual void Write(const std::string& path, bool discardAfterWrite, bool alsoCompressed) = 0;
    // Replaces `out` by the collection's text form; unchanged without one.
    virtual void GetXmlText(std::string& out);
    virtual void DiscardTestCollection();
    virtual bool HasTestCollection() const;
    virtual void Transform(const std::string& source, std::string& output, const std::string& stylesheetPath,
                           bool sourceIsFile);
    virtual void BeginTestCollection(const std::string& name);
    virtual void SetUUT(const std::string& id, const std::string& swBuildId, const std::string& type,
                        const std::string& basebandId, const std::string& deviceSerialNo);
    virtual void SetUUT(const std::string& id, const std::string& swBuildId, const std::string& type,
                        const std::string& basebandId);
    virtual void SetUUT(const std::string& id, const std::string& swBuildId, const std::string& type);
    virtual void SetUUT(const std::string& id, const std::string& swBuildId);
    virtual void SetUUT(const std::string& id);
    virtual void SetImage(const std::string& name, const std::string& value, const std::string& fileName,
                          const std::string& uncFileName);
    virtual void SetTester(const std::string& name, const std::string& type);
    virtual void AddSoftwareVersion(const std::string& name, const std::string& value);
    virtual void AddEquipmentConfig(const std::string& name, const std::string& value, bool hasF,
                                    const std::string& fText);
    virtual void AddEquipmentConfig(const std::string& name, const std::string& value);
    virtual void AddPCConfig(const std::string& name, const std::string& value);
    virtual void BeginTest(const std::string& name, int32_t id);
    virtual void BeginTest(const std::string& name);
    virtual void SetTestExtendedName(const std::string& text);
    virtual void SetTestNodeName(const std::string& text);
    virtual void EndTest(int8_t verdict, const std::string& errorName, const std::string& errorValue);
    virtual void RemoveLastTest();
    virtual void BeginDataSetCollection(const std::string& name);
    virtual void BeginDataSetCollection();
    virtual void BeginDataSetCollection(const std::string& name, const std::string& message);
    virtual void BeginDataSet(int32_t id);
    virtual void SetDataSetDuration(uint32_t ms);
    virtual void AddDataSetReference(int32_t id);
    virtual void AddException(const CApplicationException& exception);
    virtual void AddInput(const std::string& name, const std::string& value, const std::string& units, int32_t lp,
                          int32_t base);
    virtual void AddInput(const std::string& name, const std::string& value, int32_t lp, int32_t base);
    virtual void AddResult(const std::string& name, const std::string& value, const std::string& units, int32_t lp,
                           int32_t base, bool valid);
    virtual void AddResult(const std::string& name, const std::string& value, int32_t lp, int32_t base, bool valid);
    virtual void AddLink(const std::string& name, const std::string& href);
    virtual void SetLimits(const std::string& min, const std::string& max);
    virtual void SetLimitMin(const std::string& text);
    virtual void SetLimitMax(const std::string& text);
    virtual void SetLimitVerdict(bool passed);
    virtual void SetStylesheet(const std::string& path);
    virtual bool IsPassed() const;
    virtual void PublishAndWrite(const std::string& path, bool discardAfterWrite);

    // The collection, for inspection; null when there is none.
    const TestCollectionLog* GetTestCollection() const { return m_collection.get(); }

protected:
    TestLog* CurrentTest();

    std::unique_ptr<TestCollectionLog> m_collection;
};

// Writes files only.
class XmlDataLogger : public IDataLogger {
public:
    XmlDataLogger() = default;
    ~XmlDataLogger() override;
    void Write(const std::string& path, bool discardAfterWrite, bool alsoCompressed) override;
    // Applies the stylesheet file to the XML file `source` and writes the
    // result to the file `output` (the bytes the stylesheet's xsl:output
    // asks for). The fourth argument is not used. A stylesheet or source
    // that cannot be loaded, or a failed transformation, raises
    // CApplicationException.
    void Transform(const std::string& source, std::string& output, const std::string& stylesheetPath,
                   bool sourceIsFile) override;
    void SetStylesheet(const std::string& path) override;
    const std::string& GetStylesheet() const { return m_stylesheet; }

protected:
    std::string m_stylesheet;
};

// Also hands the text of every finished test and of the complete log to the
// automation server (TestLogHook, CompleteLogHook).
class StreamDataLogger : public XmlDataLogger {
public:
    // With sourceIsFile false, `source` is XML text and `output` receives the
    // transformation result (in the system code page); no file is written.
    void Transform(const std::string& source, std::string& output, const std::string& stylesheetPath,
                   bool sourceIsFile) override;
    void EndTest(int8_t verdict, const std::string& errorName, const std::string& errorValue) override;
    void PublishAndWrite(const std::string& path, bool discardAfterWrite) override;
};

// Replaces the holder's logger by a new one of the data-logger version (0
// XmlDataLogger, 1 StreamDataLogger); raises CApplicationException
// "GENERAL_EXCEPTION" for any other version, leaving the holder unchanged.
void CreateXMLDataLogger(std::unique_ptr<IDataLogger>& holder);

// The file the plain document of Write goes to: `path` up to its last "."
// (looked for only after the last "\" or "/") followed by ".xml".
std::string ResultLogXmlFileName(const std::string& path);

// The "xml-stylesheet" instruction data for a stylesheet path: a file URI
// of the mapped, absolute path with reserved characters percent-encoded.
std::string StylesheetInstructionData(const std::string& stylesheetPath);
