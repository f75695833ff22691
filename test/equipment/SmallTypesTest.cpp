// Modulation configuration names, the call access object's rethrow rules
// and the positioner rotations.
#include <gtest/gtest.h>

#include <cmath>

#include "base/CApplicationException.h"
#include "equipment/CModConfig.h"
#include "equipment/ICall.h"
#include "equipment/PositionerGeometry.h"
#include "repository/IGlobalRepository.h"

namespace {

TEST(ModConfig, NamesAndEquality)
{
    EXPECT_EQ(ModCfgTypeToName(9), "CW");
    EXPECT_EQ(ModCfgTypeToName(21), "CW");
    EXPECT_EQ(ModCfgTypeToName(30), "WCDMA");
    EXPECT_EQ(ModCfgTypeToName(63), "NR INT 5MHz 30KHz SCS");
    EXPECT_EQ(ModCfgTypeToName(77), "NR INT 400MHz 120KHz SCS");
    EXPECT_EQ(ModCfgTypeToName(80), "NR INT 50MHz 60KHz SCS 64RBs PLUS CW");
    for (uint32_t type : {0u, 28u, 43u, 47u, 62u, 81u}) {
        try {
            ModCfgTypeToName(type);
            ADD_FAILURE() << type;
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(), "ModCfgTypeToName - Modulation type \"" + std::to_string(type) +
                                              "\" not yet supported.");
        }
    }
    CModConfig cw3(3), cw21(21);
    EXPECT_FALSE(cw3.IsEqual(cw21));
    std::unique_ptr<CModConfig> clone(cw21.Clone());
    EXPECT_TRUE(clone->IsEqual(cw21));
}

class ScriptedPhones : public IActivePhoneHandleSource {
public:
    void* GetActivePhonehandle(int) override
    {
        if (!name.empty())
            throw CApplicationException(name, "scripted");
        return this;
    }
    std::string name;
};

TEST(CallAccess, NoPhoneRules)
{
    // The reset manager answers at once that the station has no serial link.
    GetGlobalRepository()->SetBool("Serial Comm Present", false, 3);
    EXPECT_EQ(ICall(17).GetActivePhoneHandle(true), nullptr);
    EXPECT_EQ(ICall(0).GetActivePhoneHandle(false), nullptr);
    try {
        ICall(0).GetActivePhoneHandle(true);
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_NO_PHONE_CONNECTED");
    }
    ScriptedPhones phones;
    SetActivePhoneHandleSource(&phones);
    EXPECT_EQ(ICall(10).GetActivePhoneHandle(true), &phones);
    phones.name = "GENERAL_EXCEPTION";
    EXPECT_THROW(ICall(10).GetActivePhoneHandle(false), CApplicationException);
    SetActivePhoneHandleSource(nullptr);
    GetGlobalRepository()->RemoveValue("Serial Comm Present");
}

TEST(PositionerGeometry, RotationsAsTabled)
{
    auto geo = PositionerGeometry::Create();
    std::vector<std::vector<double>> m(3, std::vector<double>(3, 0.0));
    std::vector<double> v{1, 0, 0, 42};
    geo->RotationMatrixDeg(1, 90, m);
    geo->ApplyMatrix(m, v);
    EXPECT_NEAR(v[0], 1.795e-9, 1e-11);
    EXPECT_DOUBLE_EQ(v[1], -1.0);
    EXPECT_EQ(v[3], 42);
    v = {1, 0, 0};
    geo->RotationMatrixDeg(0, 90, m);
    geo->ApplyMatrix(m, v);
    EXPECT_NEAR(v[0], 1.795e-9, 1e-11);
    EXPECT_DOUBLE_EQ(v[2], 1.0);
    v = {0, 1, 0};
    geo->RotationMatrixDeg(2, 90, m);
    geo->ApplyMatrix(m, v);
    EXPECT_DOUBLE_EQ(v[2], 1.0);
    geo->RotationMatrixDeg(0, 0, m);
    EXPECT_TRUE(std::signbit(m[0][2]));
    v = {1, 2, 3};
    geo->RotationMatrixDeg(3, 45, m);
    geo->ApplyMatrix(m, v);
    EXPECT_EQ(v, (std::vector<double>{0, 0, 0}));
}

} // namespace
