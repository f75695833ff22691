#pragma once
// Result-log elements that give the log its shape: the test collection (one
// run of one unit), its tests and their data-set collections.
#include "logging/DateTimeLog.h"

#include <cstdint>
#include <string>
#include <vector>

// "DataSetCollection": a named group of data sets of a test.
class DataSetCollectionLog : public ILogElement {
public:
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    std::string name;
    std::string message;
    std::vector<DataSetLog> dataSets;
};

// "Test": one executed test node.
class TestLog : public ILogElement {
public:
    explicit TestLog(bool startClock = false);
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    // Stops the clock and stores the verdict and the error-code texts.
    void Finish(int8_t passed, const std::string& errorName, const std::string& errorValue);
    // An unset verdict (-1) counts as passed.
    bool IsPassed() const { return verdict != 0; }

    std::string id;
    std::string name;
    std::string extendedName;
    std::string nodeName;
    DateTimeLog time;
    std::vector<DataSetCollectionLog> collections;
    int32_t verdict = -1;
    std::string errorName;
    std::string errorValue;
};

// "TestCollection": the root of one run's log, followed by "Transformed".
class TestCollectionLog : public ILogElement {
public:
    explicit TestCollectionLog(bool startClock = false);
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    bool AllTestsPassed() const;

    std::string name;
    DateTimeLog time;
    TesterLog tester;
    std::vector<TestLog> tests;
    ImageLog image;
    UUTLog unit;
};
