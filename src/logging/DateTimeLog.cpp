#include "logging/DateTimeLog.h"

#include "repository/resultcodes/ResultLogNames.h"

namespace {

void PadLeft(std::string& text, size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
}

void ReadItems(MsXmlDocument& document, const MsXmlElement& section, std::vector<DataItemLog>& items)
{
    if (!section)
        return;
    for (const MsXmlElement& di : document.MsXml_SelectElements(section, DataItemLogName)) {
        DataItemLog item;
        item.Read(document, di);
        items.push_back(item);
    }
}

} // namespace

void PadTimeText(TimeTextGroup& group)
{
    PadLeft(group.hours, 2);
    PadLeft(group.minutes, 2);
    PadLeft(group.seconds, 2);
    PadLeft(group.milliseconds, 3);
}

void PadDateText(DateTextGroup& group)
{
    PadLeft(group.month, 2);
    PadLeft(group.day, 2);
    PadLeft(group.year, 4);
}

// ----------------------------------------------------------------- DateTimeLog

void DateTimeLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement time = document.MsXml_AppendChildElement(parent, TimeLogName);
    if (!time)
        return;
    PadTimeText(start);
    MsXmlElement s = document.MsXml_AppendChildElement(time, "Start");
    document.MsXml_AppendTextElement(s, "HH", start.hours);
    document.MsXml_AppendTextElement(s, "MM", start.minutes);
    document.MsXml_AppendTextElement(s, "SS", start.seconds);
    PadTimeText(stop);
    MsXmlElement p = document.MsXml_AppendChildElement(time, "Stop");
    document.MsXml_AppendTextElement(p, "HH", stop.hours);
    document.MsXml_AppendTextElement(p, "MM", stop.minutes);
    document.MsXml_AppendTextElement(p, "SS", stop.seconds);
    PadTimeText(duration);
    MsXmlElement d = document.MsXml_AppendChildElement(time, "Duration");
    document.MsXml_AppendTextElement(d, "MS", duration.milliseconds);
    document.MsXml_AppendTextElement(d, "SS", duration.seconds);
    document.MsXml_AppendTextElement(d, "MM", duration.minutes);
    document.MsXml_AppendTextElement(d, "HH", duration.hours);

    MsXmlElement dateElement = document.MsXml_AppendChildElement(parent, DateLogName);
    PadDateText(date);
    document.MsXml_AppendTextElement(dateElement, "MM", date.month);
    document.MsXml_AppendTextElement(dateElement, "DD", date.day);
    document.MsXml_AppendTextElement(dateElement, "YYYY", date.year);
}

void DateTimeLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node)
        return;
    std::string name = document.MsXml_GetNodeName(node);
    if (name == TimeLogName) {
        if (MsXmlElement s = document.MsXml_GetFirstElementByTagName(node, "Start")) {
            start.hours = document.MsXml_GetChildElementText(s, "HH");
            start.minutes = document.MsXml_GetChildElementText(s, "MM");
            start.seconds = document.MsXml_GetChildElementText(s, "SS");
        }
        if (MsXmlElement p = document.MsXml_GetFirstElementByTagName(node, "Stop")) {
            stop.hours = document.MsXml_GetChildElementText(p, "HH");
            stop.minutes = document.MsXml_GetChildElementText(p, "MM");
            stop.seconds = document.MsXml_GetChildElementText(p, "SS");
        }
        if (MsXmlElement d = document.MsXml_GetFirstElementByTagName(node, "Duration")) {
            duration.hours = document.MsXml_GetChildElementText(d, "HH");
            duration.minutes = document.MsXml_GetChildElementText(d, "MM");
            duration.seconds = document.MsXml_GetChildElementText(d, "SS");
            duration.milliseconds = document.MsXml_GetChildElementText(d, "MS");
        }
    } else if (name == DateLogName) {
        date.day = document.MsXml_GetChildElementText(node, "DD");
        date.month = document.MsXml_GetChildElementText(node, "MM");
        date.year = document.MsXml_GetChildElementText(node, "YYYY");
    }
}

// ------------------------------------------------------------------- TesterLog

void TesterLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, TesterLogName);
    if (!e)
        return;
    document.MsXml_AppendTextElement(e, "Name", name);
    document.MsXml_AppendTextElement(e, "Type", type);
    MsXmlElement sw = document.MsXml_AppendChildElement(e, "SWConfigInfo");
    MsXmlElement versions = document.MsXml_AppendChildElement(sw, "Versions");
    for (DataItemLog& item : softwareVersions)
        item.Write(document, versions);
    MsXmlElement equipment = document.MsXml_AppendChildElement(e, "EquipmentConfig");
    for (DataItemLog& item : equipmentConfig)
        item.Write(document, equipment);
    MsXmlElement pc = document.MsXml_AppendChildElement(e, "PCConfig");
    for (DataItemLog& item : pcConfig)
        item.Write(document, pc);
}

void TesterLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != TesterLogName)
        return;
    name = document.MsXml_GetChildElementText(node, "Name");
    type = document.MsXml_GetChildElementText(node, "Type");
    MsXmlElement sw = document.MsXml_GetFirstElementByTagName(node, "SWConfigInfo");
    ReadItems(document, document.MsXml_GetFirstElementByTagName(sw, "Versions"), softwareVersions);
    ReadItems(document, document.MsXml_GetFirstElementByTagName(node, "EquipmentConfig"), equipmentConfig);
    ReadItems(document, document.MsXml_GetFirstElementByTagName(node, "PCConfig"), pcConfig);
}

// --------------------------------------------------------------------- UUTLog

void UUTLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, UUTLogName);
    if (!e)
        return;
    document.MsXml_AppendTextElement(e, "ID", id);
    if (!swBuildId.empty())
        document.MsXml_AppendTextElement(e, "SWBuildID", swBuildId);
    if (!type.empty())
        document.MsXml_AppendTextElement(e, "Type", type);
    if (!basebandId.empty())
        document.MsXml_AppendTextElement(e, "BasebandID", basebandId);
    if (!deviceSerialNo.empty())
        document.MsXml_AppendTextElement(e, "DeviceSerialNo", deviceSerialNo);
}

void UUTLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != UUTLogName)
        return;
    id = document.MsXml_GetChildElementText(node, "ID");
    swBuildId = document.MsXml_GetChildElementText(node, "SWBuildID");
    type = document.MsXml_GetChildElementText(node, "Type");
    basebandId = document.MsXml_GetChildElementText(node, "BasebandID");
    deviceSerialNo = document.MsXml_GetChildElementText(node, "DeviceSerialNo");
}

// -------------------------------------------------------------------- ImageLog

void ImageLog::Write(MsXmlDocument& document, const MsXmlNode& parent)
{
    MsXmlElement e = document.MsXml_AppendChildElement(parent, ImageLogName);
    if (!e)
        return;
    DataItemLog item(itemName, itemValue);
    item.Write(document, e);
    document.MsXml_AppendTextElement(e, "Filename", fileName);
    document.MsXml_AppendTextElement(e, "UNCFilename", uncFileName);
}

void ImageLog::Read(MsXmlDocument& document, const MsXmlNode& node)
{
    if (!node || document.MsXml_GetNodeName(node) != ImageLogName)
        return;
    DataItemLog item;
    item.Read(document, document.MsXml_GetFirstElementByTagName(node, DataItemLogName));
    itemName = item.name;
    itemValue = item.value;
    fileName = document.MsXml_GetChildElementText(node, "Filename");
    uncFileName = document.MsXml_GetChildElementText(node, "UNCFilename");
}
