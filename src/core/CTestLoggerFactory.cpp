#include "core/CTestLoggerFactory.h"

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "base/CApplicationException.h"
#include "core/CGenericTestLogger.h"
#include "repository/IGlobalRepository.h"

namespace {

using LoggerKey = std::pair<std::string, int32_t>;

std::map<LoggerKey, std::unique_ptr<ITestLogger>>& Registry() {
    static auto* registry = new std::map<LoggerKey, std::unique_ptr<ITestLogger>>();  // kept until exit
    return *registry;
}

std::set<LoggerKey>* g_scopeCreated = nullptr;

void CheckVersion(const std::string& name) {
    IGlobalRepository* repository = GetGlobalRepository();
    const std::string key = name + "LoggerVersion";
    const std::string version = repository->HasKey(key) ? repository->GetString(key) : std::string("0.0");
    if (version != "0.0")
        throw CApplicationException("GENERAL_EXCEPTION", "Invalid logger ver: " + name + version, "", -1, "");
}

}  // namespace

void CTestLoggerFactory::CreateLogger(const std::string& name, int32_t index) {
    CheckVersion(name);
    const LoggerKey key(name, index);
    auto& registry = Registry();
    if (registry.count(key)) return;
    registry[key] = std::make_unique<CGenericTestLogger>(index);
    if (g_scopeCreated) g_scopeCreated->insert(key);
}

ITestLogger* CTestLoggerFactory::GetLogger(const std::string& name, int32_t index) {
    auto& registry = Registry();
    auto it = registry.find(LoggerKey(name, index));
    if (it == registry.end() || !it->second)
        throw CApplicationException("GENERAL_EXCEPTION", "CTestLoggerFactory:  could not get " + name, "", -1, "");
    return it->second.get();
}

void CTestLoggerFactory::DestroyLogger(const std::string& name, int32_t index) {
    CheckVersion(name);
    auto& registry = Registry();
    auto it = registry.find(LoggerKey(name, index));
    if (it == registry.end())
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "CTestLoggerFactory:  destroy( " + name + ") called without prior call to create.",
                                    "", -1, "");
    registry.erase(it);
}

bool CTestLoggerFactory::HasLogger(const std::string& name, int32_t index) {
    return Registry().count(LoggerKey(name, index)) != 0;
}

CTestLoggerFactory::RunScope::RunScope() : previous_(g_scopeCreated) { g_scopeCreated = new std::set<LoggerKey>(); }

CTestLoggerFactory::RunScope::~RunScope() {
    std::set<LoggerKey>* created = g_scopeCreated;
    g_scopeCreated = static_cast<std::set<LoggerKey>*>(previous_);
    for (const LoggerKey& key : *created) Registry().erase(key);
    delete created;
}
