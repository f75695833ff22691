#include "repository/config/GenericConfiguration.h"

#include <cctype>
#include <limits>

#include "base/CApplicationException.h"
#include "keys/config/StationConfigKeys.h"
#include "repository/config/ConfigNumbers.h"
#include "repository/config/ConfigXmlSupport.h"
#include "repository/config/IConfigurationOwner.h"

namespace GenericConfigTypes {
namespace {

const char kFromString[] = "GenericConfigTypes::GenericConfiguration::AddConfigurationFromXmlString";
const char kFromFile[] = "GenericConfigTypes::GenericConfiguration::AddConfigurationFromXmlFile";
const char kAddItem[] = "GenericConfigTypes::GenericConfiguration::AddConfigurationItem";
const char kParse[] = "GenericConfigTypes::GenericConfiguration::ParseItemGroups";

// All string items first, then doubles, longs and bools; within a group in
// document order; only direct ConfigItem children of the group element found
// by its DTD-declared id.
void ParseItemGroups(GenericConfiguration& reader, int32_t group, const platform::xml::Document& doc) {
    for (int32_t type = 0; type <= 3; ++type) {
        const std::string id = GenericConfiguration::ItemGroupIdForType(type);
        platform::xml::Element groupElement = doc.GetElementById(id);
        if (!groupElement) continue;
        for (const platform::xml::Element& e : groupElement.Children(StationConfigKeys::ConfigItem)) {
            for (const char* attribute : {StationConfigKeys::value, StationConfigKeys::name}) {
                if (!e.HasAttribute(attribute)) {
                    throw CApplicationException(
                        "GENERAL_EXCEPTION",
                        std::string(kParse) + " - ERROR: ConfigItem without attribute \"" + attribute +
                            "\" in group [" + id + "]" +
                            (e.HasAttribute(StationConfigKeys::name)
                                 ? " (item [" + e.Attribute(StationConfigKeys::name) + "])"
                                 : std::string()));
                }
            }
            GenericConfigItem item;
            item.type = type;
            item.value = ConfigXmlSupport::AttributeText(e, StationConfigKeys::value);
            item.name = ConfigXmlSupport::AttributeText(e, StationConfigKeys::name);
            reader.AddConfigurationItem(group, item);
        }
    }
}

} // namespace

GenericConfiguration::GenericConfiguration(IConfigurationOwner* owner) : owner_(owner) {}

std::string GenericConfiguration::ItemGroupIdForType(int32_t type) {
    switch (type) {
        case 0: return StationConfigKeys::StringItems;
        case 1: return StationConfigKeys::DoubleItems;
        case 2: return StationConfigKeys::LongItems;
        case 3: return StationConfigKeys::BoolItems;
        default: return std::string();
    }
}

bool GenericConfiguration::AddConfigurationFromXmlString(int32_t group, const std::string& xml) {
    platform::xml::Document doc;
    ConfigXmlSupport::ParseFailure failure;
    if (!ConfigXmlSupport::ParseText(xml, doc, failure)) {
        if (owner_) {
            owner_->ReportError(std::string(kFromString) + " - ERROR: XML Parsing Error. " +
                                ConfigXmlSupport::Describe(failure));
        }
        return false;
    }
    ParseItemGroups(*this, group, doc);
    return true;
}

bool GenericConfiguration::AddConfigurationFromXmlFile(int32_t group, const std::string& path) {
    platform::xml::Document doc;
    if (!ConfigXmlSupport::LoadFileReporting(owner_, kFromFile, path, doc)) return false;
    ParseItemGroups(*this, group, doc);
    return true;
}

bool ReadConfigDouble(const std::string& text, double& value) {
    return ConfigNumbers::ReadDouble(text, value);
}

bool ReadConfigLong(const std::string& text, int32_t& value) {
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool hex = upper.rfind("0X", 0) == 0;
    int64_t v = 0;
    bool overflow = false;
    if (!ConfigNumbers::ScanInteger(upper, hex ? 16 : 10, v, overflow) || overflow) return false;
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        value = static_cast<int32_t>(v);
        return true;
    }
    if (v > std::numeric_limits<int32_t>::max() && v <= int64_t(std::numeric_limits<uint32_t>::max())) {
        // 2^31 .. 2^32-1: the unsigned reading's bit pattern.
        value = static_cast<int32_t>(static_cast<uint32_t>(v));
        return true;
    }
    return false;
}

bool ReadConfigBool(const std::string& text, bool& value) {
    return ConfigNumbers::ReadNumericBool(text, value);
}

void GenericConfiguration::AddConfigurationItem(int32_t group, const GenericConfigItem& item) {
    if (!owner_) return;
    const std::string groupId = ItemGroupIdForType(item.type);
    if (groupId.empty()) return;
    bool ok = true;
    switch (item.type) {
        case 0:
            owner_->SetGroupString(group, item.name, item.value);
            break;
        case 1: {
            double d = 0.0;
            ok = ReadConfigDouble(item.value, d);
            if (ok) owner_->SetGroupDouble(group, item.name, d);
            break;
        }
        case 2: {
            int32_t l = 0;
            ok = ReadConfigLong(item.value, l);
            if (ok) owner_->SetGroupLong(group, item.name, l);
            break;
        }
        case 3: {
            bool b = false;
            ok = ReadConfigBool(item.value, b);
            if (ok) owner_->SetGroupBool(group, item.name, b);
            break;
        }
    }
    if (!ok) {
        owner_->ReportError(std::string(kAddItem) + " - ERROR: Invalid value [" + item.value + "] of item [" +
                            item.name + "] in group [" + groupId + "]; the item is not stored.");
    }
}

} // namespace GenericConfigTypes
