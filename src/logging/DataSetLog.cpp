#include "logging/DataSetLog.h"

#include "repository/resultcodes/ResultLogNames.h"

namespace {

const char kLinkPrefix[] = "\"file://";  // 8 characters
const size_t kLinkPrefixLength = 8;

} // namespace

void WriteVerdictBlock(MsXmlDocument& document, const MsXmlNode& parent, bool passed)
{
    MsXmlElement block = document.MsXml_AppendChildElement(parent, "PassFail");
    DataItemLog status("Status", passed ? "PASS" : "FAIL");
    status.Write(document, block);
}

int32_t ReadVerdictBlock(MsXmlDocument& document, const MsXmlNode& passFail)
{
    DataItemLog status;
    status.Read(document, document.MsXml_GetFirstElementByTagName(passFail, DataItemLogName));
    return status.value == "PASS" ? 1 : 0;
}

// ---------------------------------------------------------------- DataItemLog

void DataItemLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, DataItemLogName);
    if (!e)
        return;
    document.MsXml_AppendTextElement(e, "N", name);
    if (value.compare(0, kLinkPrefixLength, kLinkPrefix) == 0 && value.size() >= kLinkPrefixLength)
        document.MsXml_AppendTextElement(e, "link", value.substr(kLinkPrefixLength));
    else
        document.MsXml_AppendTextElement(e, "V", value);
    if (!units.empty())
        document.MsXml_AppendTextElement(e, "U", units);
    if (!fText.empty())
        document.MsXml_AppendTextElement(e, "F", fText);
    if (!lp.empty())
        document.MsXml_SetAttribute(e, "lp", lp);
    if (!base.empty())
        document.MsXml_SetAttribute(e, "base", base);
    if (!invalid.empty())
        document.MsXml_SetAttribute(e, "invalid", invalid);
}

void DataItemLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != DataItemLogName)
        return;
    name = document.MsXml_GetChildElementText(node, "N");
    value = document.MsXml_GetChildElementText(node, "V");
    units = document.MsXml_GetChildElementText(node, "U");
    fText = document.MsXml_GetChildElementText(node, "F");
    lp = document.MsXml_GetAttribute(node, "lp");
    base = document.MsXml_GetAttribute(node, "base");
    invalid = document.MsXml_GetAttribute(node, "invalid");
}

// ------------------------------------------------------------------- LimitLog

LimitLog::LimitLog() : min(LimitUnsetValue), max(LimitUnsetValue) {}

bool LimitLog::IsSet() const { return min != LimitUnsetValue || max != LimitUnsetValue || verdict != -1; }

void LimitLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    if (!IsSet())
        return;
    MsXmlElement e = document.MsXml_AppendChildElement(parent, LimitLogName);
    if (!e)
        return;
    if (min != LimitUnsetValue)
        document.MsXml_AppendTextElement(e, "Min", min);
    if (max != LimitUnsetValue)
        document.MsXml_AppendTextElement(e, "Max", max);
    if (verdict != -1)
        WriteVerdictBlock(document, e, verdict != 0);
}

void LimitLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != LimitLogName)
        return;
    min = document.MsXml_GetChildElementText(node, "Min");
    max = document.MsXml_GetChildElementText(node, "Max");
    if (MsXmlElement block = document.MsXml_GetFirstElementByTagName(node, "PassFail"))
        verdict = ReadVerdictBlock(document, block);
}

// ------------------------------------------------------------------ ResultLog

void ResultLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, ResultLogName);
    if (!e)
        return;
    if (!lp.empty())
        document.MsXml_SetAttribute(e, "lp", lp);
    item.Write(document, e);
    limits.Write(document, e);
}

void ResultLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != ResultLogName)
        return;
    lp = document.MsXml_GetAttribute(node, "lp");
    item.Read(document, document.MsXml_GetFirstElementByTagName(node, DataItemLogName));
    limits.Read(document, document.MsXml_GetFirstElementByTagName(node, LimitLogName));
}

// -------------------------------------------------------------------- LinkLog

void LinkLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, LinkLogName);
    if (!e)
        return;
    document.MsXml_SetAttribute(e, "name", name);
    document.MsXml_SetAttribute(e, "href", href);
}

void LinkLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != LinkLogName)
        return;
    name = document.MsXml_GetAttribute(node, "name");
    href = document.MsXml_GetAttribute(node, "href");
}

// --------------------------------------------------------------- ExceptionLog

void ExceptionLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, ExceptionLogName);
    if (!e)
        return;
    document.MsXml_SetAttribute(e, "Class", className);
    document.MsXml_SetAttribute(e, "Name", name);
    if (!file.empty())
        document.MsXml_SetAttribute(e, "File", file);
    if (!line.empty())
        document.MsXml_SetAttribute(e, "Line", line);
    document.MsXml_AppendTextElement(e, "Description", description);
}

void ExceptionLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != ExceptionLogName)
        return;
    className = document.MsXml_GetAttribute(node, "Class");
    name = document.MsXml_GetAttribute(node, "Name");
    file = document.MsXml_GetAttribute(node, "File");
    line = document.MsXml_GetAttribute(node, "Line");
    description = document.MsXml_GetChildElementText(node, "Description");
}

// ------------------------------------------------------------------ InputsLog

void InputsLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, InputsLogName);
    if (!e)
        return;
    for (DataItemLog& item : items)
        item.Write(document, e);
}

void InputsLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != InputsLogName)
        return;
    for (const MsXmlElement& di : document.MsXml_SelectElements(node, DataItemLogName)) {
        DataItemLog item;
        item.Read(document, di);
        items.push_back(item);
    }
}

// ----------------------------------------------------------------- OutputsLog

void OutputsLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, OutputsLogName);
    if (!e)
        return;
    for (ResultLog& result : results)
        result.Write(document, e);
    for (LinkLog& link : links)
        link.Write(document, e);
}

void OutputsLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != OutputsLogName)
        return;
    for (const MsXmlElement& r : document.MsXml_SelectElements(node, ResultLogName)) {
        ResultLog result;
        result.Read(document, r);
        results.push_back(result);
    }
    for (const MsXmlElement& l : document.MsXml_SelectElements(node, LinkLogName)) {
        LinkLog link;
        link.Read(document, l);
        links.push_back(link);
    }
}

// ----------------------------------------------------------------- DataSetLog

void DataSetLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, DataSetLogName);
    if (!e)
        return;
    if (!id.empty())
        document.MsXml_SetAttribute(e, "id", id);
    if (!ts.empty())
        document.MsXml_SetAttribute(e, "ts", ts);
    if (!dur.empty())
        document.MsXml_SetAttribute(e, "dur", dur);
    inputs.Write(document, e);
    outputs.Write(document, e);
    for (const std::string& ref : references) {
        MsXmlElement r = document.MsXml_AppendChildElement(e, "DSRef");
        document.MsXml_SetAttribute(r, "id", ref);
    }
    if (!exceptions.empty()) {
        MsXmlElement list = document.MsXml_AppendChildElement(e, "Exceptions");
        for (ExceptionLog& ex : exceptions)
            ex.Write(document, list);
    }
}

void DataSetLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != DataSetLogName)
        return;
    id = document.MsXml_GetAttribute(node, "id");
    ts = document.MsXml_GetAttribute(node, "ts");
    dur = document.MsXml_GetAttribute(node, "dur");
    inputs.Read(document, document.MsXml_GetFirstElementByTagName(node, InputsLogName));
    outputs.Read(document, document.MsXml_GetFirstElementByTagName(node, OutputsLogName));
    for (const MsXmlElement& r : document.MsXml_SelectElements(node, "DSRef"))
        references.push_back(document.MsXml_GetAttribute(r, "id"));
    if (MsXmlElement list = document.MsXml_GetFirstElementByTagName(node, "Exceptions")) {
        for (const MsXmlElement& x : document.MsXml_SelectElements(list, ExceptionLogName)) {
            ExceptionLog ex;
            ex.Read(document, x);
            exceptions.push_back(ex);
        }
    }
}
