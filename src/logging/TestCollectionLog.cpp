#include "logging/TestCollectionLog.h"

#include "repository/resultcodes/ResultLogNames.h"

// ------------------------------------------------------- DataSetCollectionLog

void DataSetCollectionLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, DataSetCollectionLogName);
    if (!e)
        return;
    if (!name.empty())
        document.MsXml_AppendTextElement(e, "Name", name);
    if (!message.empty())
        document.MsXml_AppendTextElement(e, "Message", message);
    for (DataSetLog& ds : dataSets)
        ds.Write(document, e);
}

void DataSetCollectionLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != DataSetCollectionLogName)
        return;
    name = document.MsXml_GetChildElementText(node, "Name");
    message = document.MsXml_GetChildElementText(node, "Message");
    for (const MsXmlElement& d : document.MsXml_SelectElements(node, DataSetLogName)) {
        DataSetLog ds;
        ds.Read(document, d);
        dataSets.push_back(ds);
    }
}

// -------------------------------------------------------------------- TestLog

TestLog::TestLog(bool startClock)
{
    if (startClock)
        StartClock(time);
}

void TestLog::Finish(int8_t passed, const std::string& errName, const std::string& errValue)
{
    StopClock(time);
    verdict = passed;
    errorName = errName;
    errorValue = errValue;
}

void TestLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, TestLogName);
    if (!e)
        return;
    if (!id.empty())
        document.MsXml_SetAttribute(e, "I", id);
    if (!name.empty())
        document.MsXml_AppendTextElement(e, "Name", name);
    if (!extendedName.empty())
        document.MsXml_AppendTextElement(e, "ExtendedName", extendedName);
    if (!nodeName.empty())
        document.MsXml_AppendTextElement(e, "NodeName", nodeName);
    time.Write(document, e);
    for (DataSetCollectionLog& c : collections)
        c.Write(document, e);
    if (verdict != -1)
        WriteVerdictBlock(document, e, verdict != 0);
    if (!errorName.empty() && !errorValue.empty()) {
        MsXmlElement code = document.MsXml_AppendChildElement(e, "ErrorCode");
        DataItemLog item(errorName, errorValue);
        item.Write(document, code);
    }
}

void TestLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != TestLogName)
        return;
    id = document.MsXml_GetAttribute(node, "I");
    // Only the test's own "Name", not one of its data-set collections.
    MsXmlNode ownName;
    name = MsXml_FindChildByName(node, "Name", ownName) ? document.GetText(ownName) : std::string();
    extendedName = document.MsXml_GetChildElementText(node, "ExtendedName");
    nodeName = document.MsXml_GetChildElementText(node, "NodeName");
    time.Read(document, document.MsXml_GetFirstElementByTagName(node, TimeLogName));
    time.Read(document, document.MsXml_GetFirstElementByTagName(node, DateLogName));
    for (const MsXmlElement& c : document.MsXml_SelectElements(node, DataSetCollectionLogName)) {
        DataSetCollectionLog collection;
        collection.Read(document, c);
        collections.push_back(collection);
    }
    // Only the test's own verdict, not the verdicts of its limits.
    MsXmlNode block;
    if (MsXml_FindChildByName(node, "PassFail", block))
        verdict = ReadVerdictBlock(document, block);
    if (MsXmlElement code = document.MsXml_GetFirstElementByTagName(node, "ErrorCode")) {
        DataItemLog item;
        item.Read(document, document.MsXml_GetFirstElementByTagName(code, DataItemLogName));
        errorName = item.name;
        errorValue = item.value;
    }
}

// ---------------------------------------------------------- TestCollectionLog

TestCollectionLog::TestCollectionLog(bool startClock)
{
    if (startClock)
        StartClock(time);
}

bool TestCollectionLog::AllTestsPassed() const
{
    for (const TestLog& t : tests)
        if (!t.IsPassed())
            return false;
    return true;
}

void TestCollectionLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    StopClock(time);
    MsXmlElement e = document.MsXml_AppendChildElement(parent, TestCollectionLogName);
    if (!e)
        return;
    document.MsXml_AppendTextElement(e, "Name", name);
    time.Write(document, e);
    tester.Write(document, e);
    for (TestLog& t : tests)
        t.Write(document, e);
    image.Write(document, e);
    unit.Write(document, e);
    WriteVerdictBlock(document, e, AllTestsPassed());
    document.MsXml_AppendChildElement(parent, "Transformed");
}

void TestCollectionLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != TestCollectionLogName)
        return;
    name = document.MsXml_GetChildElementText(node, "Name");
    time.Read(document, document.MsXml_GetFirstElementByTagName(node, TimeLogName));
    time.Read(document, document.MsXml_GetFirstElementByTagName(node, DateLogName));
    tester.Read(document, document.MsXml_GetFirstElementByTagName(node, TesterLogName));
    for (const MsXmlElement& t : document.MsXml_SelectElements(node, TestLogName)) {
        TestLog test(false);
        test.Read(document, t);
        tests.push_back(test);
    }
    image.Read(document, document.MsXml_GetFirstElementByTagName(node, ImageLogName));
    unit.Read(document, document.MsXml_GetFirstElementByTagName(node, UUTLogName));
}
