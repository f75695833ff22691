#include "repository/config/EquipmentConfiguration.h"

#include <map>

#include "keys/config/EquipmentVocabulary.h"
#include "keys/config/TesterModels.h"
#include "repository/TextHelpers.h"
#include "repository/config/ConfigNumbers.h"
#include "repository/config/ConfigXmlSupport.h"
#include "repository/config/IConfigurationOwner.h"

namespace EquipmentConfigTypes {
namespace {

const char kFromFile[] = "EquipmentConfigTypes::EquipmentConfiguration::AddConfigurationFromXmlFile";
const char kAddEquipment[] = "EquipmentConfigTypes::EquipmentConfiguration::AddEquipment";

// Decimal number into an int field; the field keeps its value without one.
template <class T>
void ReadInto(const std::string& text, T& field) {
    int32_t v = 0;
    if (ConfigNumbers::ReadDecimalInt(text, v)) field = static_cast<T>(v);
}

// One "Equipment" element, attributes taken in this order; the last link
// attribute present decides the link type.
EquipmentConfigItem ReadEquipmentElement(const platform::xml::Element& e) {
    namespace N = EquipmentConfigNames;
    EquipmentConfigItem item;
    auto has = [&](const char* a) { return e.HasAttribute(a); };
    auto text = [&](const char* a) { return ConfigXmlSupport::AttributeText(e, a); };
    auto given = [&](const char* a) { return has(a) && !text(a).empty(); };

    if (has(N::identifier)) item.identifier = StripWhitespaceToUpper(text(N::identifier));
    if (has(N::name)) item.name = text(N::name);
    if (has(N::type)) item.type = text(N::type);
    if (given(N::filterIndex)) ReadInto(text(N::filterIndex), item.filterIndex);
    if (given(N::cmdDelay)) ReadInto(text(N::cmdDelay), item.cmdDelay);
    if (given(N::faded)) item.faded = text(N::faded) == "true";
    if (has(N::language)) item.language = text(N::language);
    if (has(N::usrdll)) item.usrdll = text(N::usrdll);
    if (has(N::pad)) {
        ReadInto(text(N::pad), item.pad);
        item.linktype = EQUIP_COMM_TL_GPIB;
    }
    if (given(N::sad)) ReadInto(text(N::sad), item.sad);
    if (given(N::board_id)) ReadInto(text(N::board_id), item.board_id);
    if (has(N::visa)) {
        item.visa = text(N::visa);
        item.linktype = EQUIP_COMM_TL_VISA;
    }
    if (has(N::ip)) {
        item.ip = text(N::ip);
        item.linktype = EQUIP_COMM_TL_TCPIP;
    }
    if (has(N::inst)) ReadInto(text(N::inst), item.inst);
    if (has(N::com)) {
        ReadInto(text(N::com), item.comport);
        item.linktype = EQUIP_COMM_TL_RS232;
    }
    if (has(N::comsettings)) item.comsettings = text(N::comsettings);
    if (has(N::addr)) {
        ReadInto(text(N::addr), item.addr);
        item.linktype = EQUIP_COMM_TL_SIMULATOR;
    }
    return item;
}

} // namespace

EquipmentOptions ParseEquipmentOptions(const std::string& text) {
    std::map<std::string, std::string> values;
    for (const std::string& token : SplitString(text, ';')) {
        const size_t comma = token.find(',');
        if (comma == std::string::npos) values[token] = std::string();
        else values[token.substr(0, comma)] = token.substr(comma + 1);
    }
    EquipmentOptions options;
    auto take = [&](const char* name, std::string& field) {
        auto it = values.find(name);
        if (it != values.end()) field = it->second;
    };
    take(EquipmentConfigNames::filterIndex, options.filterIndex);
    take(EquipmentConfigNames::cmdDelay, options.cmdDelay);
    take(EquipmentConfigNames::faded, options.faded);
    take(EquipmentConfigNames::language, options.language);
    take(EquipmentConfigNames::usrdll, options.usrdll);
    return options;
}

void CommonEquipment::ApplyTo(EquipmentConfigItem& item) const {
    item.identifier = StripWhitespaceToUpper(identifier);
    item.name = name;
    item.type = type;
    ReadInto(options.filterIndex, item.filterIndex);
    ReadInto(options.cmdDelay, item.cmdDelay);
    bool faded = false;
    item.faded = ConfigNumbers::ReadNumericBool(options.faded, faded) && faded;
    item.language = options.language;
    item.usrdll = options.usrdll;
}

void GpibConnection::ApplyTo(EquipmentConfigItem& item) const {
    item.linktype = EQUIP_COMM_TL_GPIB;
    ReadInto(primaryAddress, item.pad);
    if (!secondaryAddress.empty()) ReadInto(secondaryAddress, item.sad);
    if (!boardNumber.empty()) ReadInto(boardNumber, item.board_id);
    CommonEquipment::ApplyTo(item);
}

void VisaConnection::ApplyTo(EquipmentConfigItem& item) const {
    item.linktype = EQUIP_COMM_TL_VISA;
    item.visa = resource;
    CommonEquipment::ApplyTo(item);
}

void IpConnection::ApplyTo(EquipmentConfigItem& item) const {
    item.linktype = EQUIP_COMM_TL_TCPIP;
    ReadInto(instrument, item.inst);
    item.ip = address;
    CommonEquipment::ApplyTo(item);
}

void Rs232Connection::ApplyTo(EquipmentConfigItem& item) const {
    item.linktype = EQUIP_COMM_TL_RS232;
    ReadInto(comport, item.comport);
    CommonEquipment::ApplyTo(item);
}

EquipmentConfiguration::EquipmentConfiguration(IConfigurationOwner* owner) : owner_(owner) {}

bool EquipmentConfiguration::AddConfigurationFromXmlFile(const std::string& path) {
    platform::xml::Document doc;
    if (!ConfigXmlSupport::LoadFileReporting(owner_, kFromFile, path, doc)) return false;
    platform::xml::Element root = doc.Root();
    if (!root) return true;
    for (const platform::xml::Element& e : root.Descendants(EquipmentConfigNames::Equipment)) {
        AddEquipment(ReadEquipmentElement(e));
    }
    return true;
}

bool EquipmentConfiguration::AddEquipment(const EquipmentConfigItem& item) {
    if (!owner_) return false;
    if (item.identifier.empty()) {
        owner_->ReportError(std::string(kAddEquipment) + " - ERROR: Equipment entry without identifier skipped" +
                            " (name [" + item.name + "], type [" + item.type + "]).");
        return false;
    }
    owner_->AppendEquipment(item);
    namespace N = EquipmentConfigNames;
    const int32_t g = EQUIPMENT_CONFIG_GROUP;
    auto key = [&](const char* field) { return item.identifier + StripWhitespaceToUpper(field); };
    owner_->SetGroupLinkType(g, key(N::linktype), item.linktype);
    owner_->SetGroupString(g, key(N::name), item.name);
    owner_->SetGroupString(g, key(N::type), item.type);
    owner_->SetGroupInt(g, key(N::pad), item.pad);
    if (item.sad != -1) owner_->SetGroupInt(g, key(N::sad), item.sad);
    if (item.board_id != -1) owner_->SetGroupInt(g, key(N::board_id), item.board_id);
    owner_->SetGroupString(g, key(N::visa), item.visa);
    owner_->SetGroupString(g, key(N::ip), item.ip);
    owner_->SetGroupInt(g, key(N::inst), item.inst);
    owner_->SetGroupInt(g, key(N::comport), item.comport);
    owner_->SetGroupString(g, key(N::comsettings), item.comsettings);
    owner_->SetGroupInt(g, key(N::addr), item.addr);
    owner_->SetGroupInt(g, key(N::cmdDelay), item.cmdDelay);
    owner_->SetGroupBool(g, key(N::faded), item.faded);
    owner_->SetGroupLong(g, key(N::filterIndex), item.filterIndex);
    owner_->SetGroupString(g, key(N::language), item.language);
    owner_->SetGroupString(g, key(N::usrdll), item.usrdll);
    return true;
}

} // namespace EquipmentConfigTypes

bool IsInTesterModelList(const std::string& modelName) {
    for (const char* m : TesterModelList) {
        if (modelName == m) return true;
    }
    return false;
}
