#pragma once
// Equipment configuration: the connection records that the automation
// server's equipment methods build, and the reader of the equipment
// configuration XML file. Both produce EquipmentConfigItem entries, which
// AddEquipment appends to the owner's equipment list and publishes as
// repository entries "<IDENTIFIER><FIELD>" under configuration group 6.
#include <cstdint>
#include <string>

#include "repository/config/EquipmentConfigItem.h"

class IConfigurationOwner;

namespace EquipmentConfigTypes {

// Configuration group of equipment entries.
inline constexpr int32_t EQUIPMENT_CONFIG_GROUP = 6;

// Options of the automation server's equipment methods; empty = not given.
struct EquipmentOptions {
    std::string filterIndex;
    std::string cmdDelay;
    std::string faded;
    std::string language;
    std::string usrdll;
};

// "name,value;name,value;..." -> options. The value is everything after the
// first comma; a later name replaces an earlier one; only the five option
// names (exact case) are taken.
EquipmentOptions ParseEquipmentOptions(const std::string& text);

class CommonEquipment {
public:
    CommonEquipment() = default;
    CommonEquipment(std::string identifier, std::string name, std::string type, EquipmentOptions options)
        : identifier(std::move(identifier)), name(std::move(name)), type(std::move(type)),
          options(std::move(options)) {}
    virtual ~CommonEquipment() = default;

    // Copies the record into the item: identifier in key normal form, name,
    // type and the options.
    virtual void ApplyTo(EquipmentConfigItem& item) const;

    std::string identifier;
    std::string name;
    std::string type;
    EquipmentOptions options;
};

class GpibConnection : public CommonEquipment {
public:
    GpibConnection() = default;
    GpibConnection(std::string identifier, std::string name, std::string type, std::string primaryAddress,
                   std::string secondaryAddress, std::string boardNumber, EquipmentOptions options)
        : CommonEquipment(std::move(identifier), std::move(name), std::move(type), std::move(options)),
          primaryAddress(std::move(primaryAddress)), secondaryAddress(std::move(secondaryAddress)),
          boardNumber(std::move(boardNumber)) {}
    void ApplyTo(EquipmentConfigItem& item) const override;

    std::string primaryAddress;
    std::string secondaryAddress;
    std::string boardNumber;
};

class VisaConnection : public CommonEquipment {
public:
    VisaConnection() = default;
    VisaConnection(std::string identifier, std::string name, std::string type, std::string resource,
                   EquipmentOptions options)
        : CommonEquipment(std::move(identifier), std::move(name), std::move(type), std::move(options)),
          resource(std::move(resource)) {}
    void ApplyTo(EquipmentConfigItem& item) const override;

    std::string resource;
};

class IpConnection : public CommonEquipment {
public:
    IpConnection() = default;
    IpConnection(std::string identifier, std::string name, std::string type, std::string instrument,
                 std::string address, EquipmentOptions options)
        : CommonEquipment(std::move(identifier), std::move(name), std::move(type), std::move(options)),
          instrument(std::move(instrument)), address(std::move(address)) {}
    void ApplyTo(EquipmentConfigItem& item) const override;

    std::string instrument;
    std::string address;
};

class Rs232Connection : public CommonEquipment {
public:
    Rs232Connection() = default;
    Rs232Connection(std::string identifier, std::string name, std::string type, std::string comport,
                    EquipmentOptions options)
        : CommonEquipment(std::move(identifier), std::move(name), std::move(type), std::move(options)),
          comport(std::move(comport)) {}
    void ApplyTo(EquipmentConfigItem& item) const override;

    std::string comport;
};

class EquipmentConfiguration {
public:
    explicit EquipmentConfiguration(IConfigurationOwner* owner = nullptr);

    void SetOwner(IConfigurationOwner* owner) { owner_ = owner; }
    IConfigurationOwner* Owner() const { return owner_; }

    // Reads every "Equipment" element of the file (Windows-style path) in
    // document order and adds it. False when the file is missing or cannot be
    // parsed (reported through the owner; nothing added).
    bool AddConfigurationFromXmlFile(const std::string& path);

    // Appends a copy of the item to the owner's equipment list and publishes
    // its fields. An item whose identifier is empty is not added: it is
    // reported as an error instead (its bare field names would overwrite
    // unrelated entries). Returns whether it was added.
    bool AddEquipment(const EquipmentConfigItem& item);

    int32_t XmlVersion() const { return xmlVersion_; }

private:
    int32_t xmlVersion_ = 1;
    IConfigurationOwner* owner_ = nullptr;
};

} // namespace EquipmentConfigTypes

// True when the model name equals one of the testers of TesterModelList byte
// for byte (callers pass the lower-cased name).
bool IsInTesterModelList(const std::string& modelName);
