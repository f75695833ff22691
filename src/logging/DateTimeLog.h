#pragma once
// Result-log elements that describe when something ran and on what: time and
// date, the station, the unit under test and an image of the run.
#include "logging/DataSetLog.h"

#include <string>
#include <vector>

// Hours, minutes, seconds and milliseconds texts.
struct TimeTextGroup {
    std::string hours;
    std::string minutes;
    std::string seconds;
    std::string milliseconds;
};

struct DateTextGroup {
    std::string month;
    std::string day;
    std::string year;
};

// Left-pads hours, minutes and seconds to 2 digits and milliseconds to 3
// (empty texts become zeros; longer texts stay).
void PadTimeText(TimeTextGroup& group);
// Left-pads month and day to 2 digits and the year to 4.
void PadDateText(DateTextGroup& group);

// "Time" (Start, Stop, Duration) and "Date", written as two siblings.
class DateTimeLog : public ILogElement {
public:
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    // Reads a "Time" node or a "Date" node (its owner calls it for each).
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    TimeTextGroup start;
    TimeTextGroup stop;
    TimeTextGroup duration;
    DateTextGroup date;
};

// "Tester": the station, its software versions, equipment and PC settings.
class TesterLog : public ILogElement {
public:
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    std::string name;
    std::string type;
    std::vector<DataItemLog> softwareVersions;
    std::vector<DataItemLog> equipmentConfig;
    std::vector<DataItemLog> pcConfig;
};

// "UUT": identity of the unit under test.
class UUTLog : public ILogElement {
public:
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    std::string id;
    std::string swBuildId;
    std::string type;
    std::string basebandId;
    std::string deviceSerialNo;
};

// "Image": a picture or file of the run.
class ImageLog : public ILogElement {
public:
    void Write(MsXmlDocument& document, const MsXmlNode& parent) override;
    void Read(MsXmlDocument& document, const MsXmlNode& node) override;

    std::string itemName;
    std::string itemValue;
    std::string fileName;
    std::string uncFileName;
};
