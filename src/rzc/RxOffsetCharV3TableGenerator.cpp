#include "rzc/RxOffsetCharV3TableGenerator.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/ServiceHooks.h"
#include "platform/PathMap.h"
#include "platform/xml/XmlDocument.h"

namespace detail_RxOffsetCharV3TableGenerator {

using platform::xml::Element;

// The first child of the name whose attributes hold the values; a new child
// with them when none does.
Element FindOrAppend(Element& parent, const char* name, const std::vector<std::pair<const char*, std::string>>& attrs)
{
    for (Element& child : parent.Children(name)) {
        bool match = true;
        for (const auto& [attr, value] : attrs)
            match = match && child.Attribute(attr) == value;
        if (match)
            return child;
    }
    Element child = parent.AppendChild(name);
    for (const auto& [attr, value] : attrs)
        child.SetAttribute(attr, value);
    return child;
}

} // namespace detail_RxOffsetCharV3TableGenerator

RxOffsetCharV3TableGenerator& RxOffsetCharV3TableGenerator::Instance()
{
    static RxOffsetCharV3TableGenerator instance;
    return instance;
}

bool RxOffsetCharV3TableGenerator::WriteMeasurements(const std::string& path, const BandKey& key,
                                                     const Measurements& measurements)
{
    using detail_RxOffsetCharV3TableGenerator::FindOrAppend;
    using platform::xml::Document;
    using platform::xml::Element;
    using std::to_string;

    const std::filesystem::path file = platform::MapPath(path);
    Document doc;
    std::error_code ec;
    try {
        if (std::filesystem::exists(file, ec))
            doc = Document::Load(file.string());
        else
            doc.CreateRoot("DEVud_Data");
    } catch (const std::exception& e) {
        core_services::WriteErrorLine("Rx characterization file " + path + " cannot be read: " + e.what());
        return false;
    }
    Element root = doc.Root();
    if (!root || root.Name() != "DEVud_Data") {
        core_services::WriteErrorLine("Rx characterization file " + path + " has no DEVud_Data root; it is left as it is");
        return false;
    }

    Element band = FindOrAppend(root, "RxCharBandData",
                                {{"tech", to_string(key.technology)}, {"band", to_string(key.band)},
                                 {"subband", to_string(key.subBand)}});
    for (const auto& [p, channels] : measurements) {
        Element pathElement = FindOrAppend(band, "RxCharPathData",
                                           {{"signal_path", to_string(p.signalPath)},
                                            {"rfm_device", to_string(p.rfmDevice)},
                                            {"antenna_port", to_string(p.antennaPath)}});
        for (const auto& [channel, states] : channels) {
            Element channelElement = FindOrAppend(pathElement, "RxCharChannelData", {{"channel", to_string(channel)}});
            for (const auto& [state, offset] : states) {
                Element result = FindOrAppend(channelElement, "RxCharResultData", {{"gain_state", to_string(state)}});
                result.SetAttribute("agc_offset", to_string(offset));
            }
        }
    }
    try {
        platform::xml::SaveOptions options;
        options.indent = true;
        doc.Save(file.string(), options);
    } catch (const std::exception& e) {
        core_services::WriteErrorLine("Rx characterization file " + path + " cannot be saved: " + e.what());
        return false;
    }
    return true;
}
