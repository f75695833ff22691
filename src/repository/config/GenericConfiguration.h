#pragma once
// Reader of configuration documents made of typed name/value items in item
// groups ("StringItems", "DoubleItems", "LongItems", "BoolItems", found by
// their DTD-declared id). Every item goes to the owner under a configuration
// group; the reader keeps nothing.
#include <cstdint>
#include <string>

#include "repository/config/GenericConfigItem.h"

class IConfigurationOwner;

namespace GenericConfigTypes {

class GenericConfiguration {
public:
    explicit GenericConfiguration(IConfigurationOwner* owner = nullptr);

    void SetOwner(IConfigurationOwner* owner) { owner_ = owner; }
    IConfigurationOwner* Owner() const { return owner_; }

    // Parses the text and stores its items under `group`. False after a
    // parse error (reported, nothing stored). A ConfigItem without its name
    // or value attribute throws CApplicationException; items stored before it
    // stay stored.
    bool AddConfigurationFromXmlString(int32_t group, const std::string& xml);

    // The same for a file (Windows-style path, mapped at the file system).
    // False when the file does not exist (one warning report) or cannot be
    // parsed.
    bool AddConfigurationFromXmlFile(int32_t group, const std::string& path);

    // Converts the item's value by its type code and stores it. A double,
    // long or bool value that is not a number is not stored; an error naming
    // the item and its group is reported instead. Unknown type codes are
    // ignored.
    void AddConfigurationItem(int32_t group, const GenericConfigItem& item);

    // "StringItems", "DoubleItems", "LongItems", "BoolItems" for 0..3, else "".
    static std::string ItemGroupIdForType(int32_t type);

    // XML library generation of the documents (1: the current one).
    int32_t XmlVersion() const { return xmlVersion_; }

private:
    int32_t xmlVersion_ = 1;
    IConfigurationOwner* owner_ = nullptr;
};

// Value conversions of the item types, as the reader applies them; false when
// the text holds no number of that kind (the value is then unchanged).
bool ReadConfigDouble(const std::string& text, double& value);
bool ReadConfigLong(const std::string& text, int32_t& value);
bool ReadConfigBool(const std::string& text, bool& value);

} // namespace GenericConfigTypes
