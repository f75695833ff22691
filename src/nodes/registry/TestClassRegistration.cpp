#include <memory>
#include <vector>

#include "base/CApplicationException.h"
#include "nodes/registry/TestClassTable.h"

VOVIRE_CTestClassInfo* UnavailableTestNode::GetClassInfo() { return FindTestClassInfo(className_); }

bool UnavailableTestNode::Init() {
    throw CApplicationException("GENERAL_EXCEPTION",
                                std::string("test class ") + className_ + " is not available in this build yet");
}

void DeclareUnavailableTestClass(VOVIRE_CTestClassInfo& record) { DeclareCommonTestParameters(record, false); }

void RegisterTestClasses() {
    // The registry is built before the records' list, so that it is destroyed
    // after them: each record leaves the registry when it is destroyed.
    GetTestClassRegistry();
    // The records live until process exit.
    static std::vector<std::unique_ptr<VOVIRE_CTestClassInfo>> records;
    if (!records.empty()) return;
    records.reserve(kTestClassTableSize);
    for (size_t i = 0; i < kTestClassTableSize; ++i) {
        const TestClassEntry& e = kTestClassTable[i];
        records.push_back(std::make_unique<VOVIRE_CTestClassInfo>(e.create, e.declare, e.name, "1"));
    }
}

namespace detail_TestClassRegistration {
// Fills the registry during static initialisation, as every class record is built.
const bool g_registered = (RegisterTestClasses(), true);
}  // namespace detail_TestClassRegistration
