#include "repository/IGlobalRepository.h"

#include "base/CApplicationException.h"
#include "base/ExceptionNames.h"
#include "repository/TextHelpers.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>

namespace {

// atoi: leading blanks, sign, digits; anything else reads as 0. Values
// beyond the int range saturate instead of being undefined.
long AtoI(const std::string& text)
{
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return v;
}

double AtoF(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

std::string ToLowerAscii(std::string s)
{
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Folder of a file mapped into this process whose file name equals name
// (case-insensitively, as module names compare); empty when none is.
std::string LoadedModuleFolder(const std::string& name)
{
    if (name.empty())
        return {};
    const std::string wanted = ToLowerAscii(name);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        const auto cut = path.rfind('/');
        if (ToLowerAscii(path.substr(cut + 1)) == wanted)
            return path.substr(0, cut);
    }
    return {};
}

// "%f" of any double, whatever its length.
std::string FormatFixed(double value)
{
    const int length = std::snprintf(nullptr, 0, "%f", value);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%f", value);
    text.resize(text.size() - 1);
    return text;
}

} // namespace

IGlobalRepository::IGlobalRepository() = default;
IGlobalRepository::~IGlobalRepository() = default;

std::string IGlobalRepository::Normalise(const std::string& key)
{
    return StripWhitespaceToUpper(key);
}

long IGlobalRepository::GetInt(const std::string& key, long defaultValue)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return HasKey(key) ? GetInt(key) : defaultValue;
}

long IGlobalRepository::GetInt(const std::string& key)
{
    const std::string k = Normalise(key);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const RefPtr<IGenericType> value = values_.Find(k);
    if (!value)
        return AtoI(shared_.Read(key));
    long result = 0;
    int asInt = 0;
    EquipCommTL_Type asLink = EQUIP_COMM_TL_NONE;
    if (value->GetValue(result)) {
    } else if (value->GetValue(asInt)) {
        result = asInt;
    } else if (value->GetValue(asLink)) {
        result = static_cast<long>(asLink);
    } else {
        HeterogenousMap::ThrowTypeMismatch(k, value->StoredType(), typeid(long));
    }
    RemoveIfReadOnce(k);
    return result;
}

double IGlobalRepository::GetDouble(const std::string& key, double defaultValue)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return HasKey(key) ? GetDouble(key) : defaultValue;
}

double IGlobalRepository::GetDouble(const std::string& key)
{
    const std::string k = Normalise(key);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!values_.Find(k))
        return AtoF(shared_.Read(key));
    double result = 0;
    values_.Get(k, result);
    RemoveIfReadOnce(k);
    return result;
}

std::string IGlobalRepository::GetString(const std::string& key, const std::string& defaultValue)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return HasKey(key) ? GetString(key) : defaultValue;
}

std::string IGlobalRepository::GetString(const std::string& key)
{
    const std::string k = Normalise(key);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!values_.Find(k))
        return shared_.Read(key);
    std::string result;
    values_.Get(k, result);
    RemoveIfReadOnce(k);
    return result;
}

bool IGlobalRepository::GetBool(const std::string& key, bool defaultValue)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return HasKey(key) ? GetBool(key) : defaultValue;
}

bool IGlobalRepository::GetBool(const std::string& key)
{
    const std::string k = Normalise(key);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!values_.Find(k))
        return AtoI(shared_.Read(key)) != 0;
    bool result = false;
    values_.Get(k, result);
    RemoveIfReadOnce(k);
    return result;
}

bool IGlobalRepository::HasKey(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return values_.HasKey(key) || shared_.Exists(key);
}

void IGlobalRepository::SetInt(const std::string& key, long value, int lifetime)
{
    SetContainerItem(key, value, lifetime);
}

void IGlobalRepository::SetDouble(const std::string& key, double value, int lifetime)
{
    SetContainerItem(key, value, lifetime);
}

void IGlobalRepository::SetString(const std::string& key, const std::string& value, int lifetime)
{
    SetContainerItem(key, value, lifetime);
}

void IGlobalRepository::SetBool(const std::string& key, bool value, int lifetime)
{
    SetContainerItem(key, value, lifetime);
}

void IGlobalRepository::SetSharedString(const std::string& key, const std::string& value)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    shared_.Write(key, value);
}

void IGlobalRepository::SetSharedDouble(const std::string& key, double value)
{
    // Default stream formatting: 6 significant digits, "%g" style.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    SetSharedString(key, text.str());
}

void IGlobalRepository::SetSharedInt(const std::string& key, long value)
{
    SetSharedString(key, std::to_string(value));
}

void IGlobalRepository::GetEquipmentList(std::vector<EquipmentConfigItem>& list)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    list = equipment_;
}

void IGlobalRepository::AppendToEquipmentList(const EquipmentConfigItem& item)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    equipment_.push_back(item);
}

void IGlobalRepository::ClearEquipmentList()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    equipment_.clear();
}

std::string IGlobalRepository::GetServerFolder()
{
    const std::string dllName = GetString("dllName");
    std::string folder = LoadedModuleFolder(dllName);
    if (folder.empty())
        folder = GetModuleFolder();
    return folder;
}

std::string IGlobalRepository::ResolvePath(const std::string& key)
{
    const std::string text = GetString(key);
    const bool hasDrive = text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
    const bool rooted = !text.empty() && (text[0] == '\\' || text[0] == '/');
    if (hasDrive || rooted)
        return text;
    return GetServerFolder() + "\\" + text;
}

void IGlobalRepository::RemoveValue(const std::string& key)
{
    const std::string k = Normalise(key);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    values_.Erase(k);
    lifetimes_.erase(k);
}

void IGlobalRepository::RemoveIfReadOnce(const std::string& key)
{
    const std::string k = Normalise(key);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const auto it = lifetimes_.find(k);
    if (it != lifetimes_.end() && it->second == 0)
        RemoveValue(k);
}

void IGlobalRepository::RemoveValuesUpToLifetime(int lifetime)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Collect first: erasing while walking the lifetime map must not skip
    // the entry after an erased one.
    std::vector<std::string> doomed;
    for (const auto& [key, life] : lifetimes_)
        if (life <= lifetime)
            doomed.push_back(key);
    for (const auto& key : doomed)
        RemoveValue(key);
}

// ---------------------------------------------------------------------------

void FormatWithRepositoryValues(std::string& result, const std::string& format,
                                const std::vector<std::string>& keys, bool useValues)
{
    FormatWithRepositoryValues(*GetGlobalRepository(), result, format, keys, useValues);
}

void FormatWithRepositoryValues(IGlobalRepository& repository, std::string& result,
                                const std::string& format, const std::vector<std::string>& keys,
                                bool useValues)
{
    result.clear();
    std::size_t pos = 0;
    std::size_t keyIndex = 0;
    for (;;) {
        const auto percent = format.find('%', pos);
        if (percent == std::string::npos) {
            result.append(format, pos, std::string::npos);
            return;
        }
        result.append(format, pos, percent - pos);
        if (percent + 1 == format.size())
            return;  // a lone final "%" disappears
        const char letter = format[percent + 1];
        pos = percent + 2;
        if (letter == '%' || keyIndex >= keys.size()) {
            result += '%';
            continue;
        }
        const std::string& key = keys[keyIndex++];
        if (!useValues) {
            result += key;
            continue;
        }
        switch (letter) {
        case 'd':
        case 'i':
            result += std::to_string(repository.GetInt(key));  // as "%ld"
            break;
        case 'f':
        case 'g':
            result += FormatFixed(repository.GetDouble(key));
            break;
        case 's':
            result += repository.GetString(key);
            break;
        default:
            throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION, "Invalid format specifier",
                                        "globalrepository\\iglobalrepository", 445, "");
        }
    }
}
