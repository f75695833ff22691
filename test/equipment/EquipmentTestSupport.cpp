#include "EquipmentTestSupport.h"

#include "equipment/CVxi11Client.h"

namespace equipment_test {

test_support::TempInstallRoot& InstallRoot()
{
    static test_support::TempInstallRoot root("rfcal_equipment");
    return root;
}

namespace {

// The installation root exists before the first repository use; replies that
// never come are given up quickly.
class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        InstallRoot();
        CVxi11Client::SetReplyMarginMs(300);
    }
};

const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

} // namespace

} // namespace equipment_test
