#pragma once
// Result-log elements that carry the values of one data set: data items,
// limits, results, links, exceptions, inputs, outputs and the data set.
#include "logging/ILogElement.h"

#include <cstdint>
#include <string>
#include <vector>

// "DI": one named value.
class DataItemLog : public ILogElement {
public:
    DataItemLog() = default;
    DataItemLog(const std::string& itemName, const std::string& itemValue) : name(itemName), value(itemValue) {}
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    std::string name;
    std::string value;    // "\"file://..." values are written as a "link" child
    std::string units;
    std::string fText;
    std::string lp;
    std::string base;
    std::string invalid;
};

// "Limits": limits and verdict of one result.
class LimitLog : public ILogElement {
public:
    LimitLog();
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;
    bool IsSet() const;

    std::string min;
    std::string max;
    int32_t verdict = -1;  // -1 unset, 0 failed, other passed
};

// "Result": one measured result.
class ResultLog : public ILogElement {
public:
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    DataItemLog item;
    LimitLog limits;
    std::string lp;
};

// "Link": a link to a file or document.
class LinkLog : public ILogElement {
public:
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    std::string name;
    std::string href;
};

// "Exception": an error raised while the data set was produced.
class ExceptionLog : public ILogElement {
public:
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    std::string className;
    std::string name;
    std::string description;
    std::string file;
    std::string line;
};

// "Inputs": the inputs of a data set.
class InputsLog : public ILogElement {
public:
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    std::vector<DataItemLog> items;
};

// "Outputs": results, then links.
class OutputsLog : public ILogElement {
public:
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    std::vector<ResultLog> results;
    std::vector<LinkLog> links;
};

// "DataSet": one data set.
class DataSetLog : public ILogElement {
public:
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    std::string id;
    std::string ts;
    std::string dur;
    InputsLog inputs;
    OutputsLog outputs;
    std::vector<std::string> references;
    std::vector<ExceptionLog> exceptions;
};

// Writes the verdict block: "PassFail" holding the data item Status = PASS/FAIL.
void WriteVerdictBlock(MsXmlDocument& document, const MsXmlNode& parent, bool passed);
// Reads the verdict of a "PassFail" node: 1 when its first "DI" says "PASS".
int32_t ReadVerdictBlock(MsXmlDocument& document, const MsXmlNode& passFail);
