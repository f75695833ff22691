#pragma once
// The registered test classes, in registration order: name, create function
// and declaration function of each. The table is generated
// (TestClassTable_gen.cpp); a class whose node is not built yet has the
// stand-in below, whose node fails Init with "test class <name> is not
// available in this build yet".

#include <cstddef>

#include "core/VOVIRE_CTest.h"
#include "core/nodebase/CCommonAlgorithmManager.h"

struct TestClassEntry {
    const char* name;
    VOVIRE_CTestClassInfo::CreateFunction create;
    VOVIRE_CTestClassInfo::DeclareFunction declare;
};

extern const TestClassEntry kTestClassTable[];
extern const size_t kTestClassTableSize;

// The node of a class that is not built yet.
class UnavailableTestNode : public CCommonAlgorithmManager {
public:
    explicit UnavailableTestNode(const char* className) : className_(className) {}
    VOVIRE_CTestClassInfo* GetClassInfo() override;
    // Raises CApplicationException "GENERAL_EXCEPTION" with the not-available text.
    bool Init() override;
    bool Run() override { return false; }
    bool Exit() override { return false; }

private:
    const char* className_;
};

template <size_t Index>
VOVIRE_CTest* CreateUnavailableTestNode() {
    return new UnavailableTestNode(kTestClassTable[Index].name);
}

// Declares the common test parameters only.
void DeclareUnavailableTestClass(VOVIRE_CTestClassInfo& record);

// Builds one record per table entry, in table order (done once at start-up;
// later calls do nothing).
void RegisterTestClasses();
