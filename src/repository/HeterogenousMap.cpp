#include "repository/HeterogenousMap.h"

#include "base/CApplicationException.h"
#include "base/ExceptionNames.h"
#include "repository/TextHelpers.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace {
const char kHeterogenousMapSource[] = "utilities\\DataSet\\HeterogenousMap";
}

std::string GenericTypeDisplayName(const std::type_info& type)
{
    if (type == typeid(std::string))
        return "text";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

RefPtr<IGenericType> HeterogenousMap::Find(const std::string& key) const
{
    const auto it = map_.find(key);
    return it == map_.end() ? RefPtr<IGenericType>() : it->second;
}

bool HeterogenousMap::HasKey(const std::string& key) const
{
    return map_.count(StripWhitespaceToUpper(key)) != 0;
}

const IGenericType& HeterogenousMap::Lookup(const std::string& key) const
{
    const auto it = map_.find(key);
    if (it == map_.end() || !it->second)
        ThrowMissingKey(key);
    return *it->second;
}

void HeterogenousMap::ThrowMissingKey(const std::string& key)
{
    throw CApplicationException(ExceptionNames::GENERAL_CONFIG_NO_GET, key, kHeterogenousMapSource, 55, "");
}

void HeterogenousMap::ThrowTypeMismatch(const std::string& key, const std::type_info& stored,
                                        const std::type_info& requested)
{
    throw CApplicationException(ExceptionNames::GENERAL_CONFIG_NO_GET,
                                key + ": stored as " + GenericTypeDisplayName(stored) +
                                    ", read as " + GenericTypeDisplayName(requested),
                                kHeterogenousMapSource, -1, "");
}
