// Active-phone accessors and the phone library's target type.
#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "core/nodebase/ActivePhones.h"
#include "repository/IGlobalRepository.h"

namespace {

TEST(ActivePhonesTest, IndexesAndFirstValues) {
    GetActivePhoneMap().clear();
    EXPECT_TRUE(GetActivePhoneIndexes().empty());
    GetActivePhoneMap()[3].hwIds.insert(0x20);
    GetActivePhoneMap()[1].hwIds.insert(0x10);
    GetActivePhoneMap()[1].hwIds.insert(0x08);
    EXPECT_EQ(GetActivePhoneIndexes(), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(GetFirstActivePhoneValue(GetActivePhoneMap()[1]), 0x08u);
    EXPECT_EQ(GetFirstSecondaryValue(GetActivePhoneMap()[1]), 0u);
    ActivePhoneRecord empty;
    EXPECT_EQ(GetFirstActivePhoneValue(empty), 0u);
    empty.chipFamilies.insert(9);
    empty.chipFamilies.insert(4);
    EXPECT_EQ(GetFirstSecondaryValue(empty), 4u);
    GetActivePhoneMap().clear();
}

TEST(ActivePhonesTest, StoredTargetTypeAndTheKpxSetting) {
    nodebase_test::RecordingPhoneServices phone;
    IGlobalRepository* repository = GetGlobalRepository();
    repository->RemoveValue("TRUXTargetTypeKPX");
    ASSERT_EQ(GetStoredPhoneLibraryTargetType(), 3);
    ApplyPhoneLibraryTargetType();
    repository->SetBool("TRUXTargetTypeKPX", true, 3);
    ApplyPhoneLibraryTargetType();
    repository->SetBool("TRUXTargetTypeKPX", false, 3);
    ApplyPhoneLibraryTargetType();
    EXPECT_EQ(phone.targetTypes, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(GetStoredPhoneLibraryTargetType(), 3);
    SetPhoneLibraryTargetType(2);
    ApplyPhoneLibraryTargetType();
    EXPECT_EQ(phone.targetTypes, (std::vector<int>{0, 1, 0, 2, 2}));
    SetPhoneLibraryTargetType(3);
    repository->RemoveValue("TRUXTargetTypeKPX");
}

}  // namespace
