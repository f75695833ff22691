#include "keys/rfpath/HierarchicalRFConfigRepository.h"

#include <gtest/gtest.h>

namespace {

// A band-path collection that only counts its records, standing in for the
// indexed collection.
class CountingPaths : public BandPathInfo {
public:
    void BuildIndex(uint16_t) override {}
    bool SelectByCalAction(const std::vector<uint8_t>&, const std::vector<uint8_t>&, std::vector<int32_t>&) override {
        return true;
    }
    bool SelectByRsbAction(const std::vector<uint8_t>&, const std::vector<uint8_t>&, std::vector<int32_t>&) override {
        return true;
    }
    bool SelectByIp2Group(const std::vector<uint8_t>&, const std::vector<uint8_t>&, std::vector<int32_t>&,
                          std::vector<std::vector<int32_t>>&) override {
        return true;
    }
    void AddPath(BandPathRecord& record, uint16_t) override { paths_.push_back(record); }
    BandPathRecord* FindPath(int32_t, uint16_t, uint16_t) override { return nullptr; }
    BandPathRecord* GetPath(int32_t index) override { return &paths_.at(static_cast<size_t>(index)); }
    void Clear() override { paths_.clear(); }
    std::vector<BandPathRecord>& GetPaths() override { return paths_; }
    int32_t GetPathIndex(uint32_t) override { return 0; }
    void DecodeIp2Mask(const uint16_t*, uint8_t&, std::vector<int32_t>&) override {}
    bool HasAssociatedRxIp2Group(const int32_t*) override { return false; }
    void SetValue(int32_t, uint16_t) override {}
    int32_t GetValue(int32_t) override { return 0; }

private:
    std::vector<BandPathRecord> paths_;
};

using Repository = HierarchicalRFConfigRepositoryOf<CountingPaths>;
using Keys = std::vector<std::pair<uint16_t, uint16_t>>;

TEST(HierarchicalRFConfigRepository, SameKeysGiveTheSameCollection) {
    Repository repo;
    BandPathInfo* a = repo.GetBandPathInfo(1, 5, 0);
    BandPathRecord record;
    a->AddPath(record, 0);
    EXPECT_EQ(repo.GetBandPathInfo(1, 5, 0), a);
    EXPECT_EQ(repo.GetBandPathInfo(1, 5, 0)->GetPaths().size(), 1u);
    BandPathInfo* b = repo.GetBandPathInfo(1, 5, 1);
    EXPECT_NE(b, a);
    EXPECT_TRUE(b->GetPaths().empty());
    // Filing more collections keeps the earlier ones where they are.
    for (uint16_t band = 0; band < 50; ++band) repo.GetBandPathInfo(1, band, 2);
    for (int32_t tech = 0; tech < 20; ++tech) repo.GetBandPathInfo(tech, 5, 0);
    EXPECT_EQ(repo.GetBandPathInfo(1, 5, 0), a);
    EXPECT_EQ(a->GetPaths().size(), 1u);
}

TEST(HierarchicalRFConfigRepository, ListsBandKeysInKeyOrder) {
    Repository repo;
    EXPECT_EQ(repo.ListBandKeys(7), Keys{});
    EXPECT_EQ(repo.ListBandKeys(7), Keys{});
    repo.GetBandPathInfo(3, 2, 1);
    repo.GetBandPathInfo(3, 1, 4);
    repo.GetBandPathInfo(4, 0, 0);
    EXPECT_EQ(repo.ListBandKeys(3), (Keys{{1, 4}, {2, 1}}));
    EXPECT_EQ(repo.ListBandKeys(4), (Keys{{0, 0}}));
}

TEST(HierarchicalRFConfigRepository, UnservedQueriesAnswerFalse) {
    Repository repo;
    EXPECT_FALSE(repo.Operation1(0));
    EXPECT_FALSE(repo.Operation2(1));
}

TEST(BandPathRecord, StartsEmpty) {
    BandPathRecord record;
    EXPECT_TRUE(record.items.empty());
    EXPECT_EQ(record.pathKey, 0u);
    EXPECT_EQ(record.associatedRxIndex, -1);
    EXPECT_EQ(record.associatedTxIndex, -1);
}

}  // namespace

namespace {

TEST(HierarchicalRFConfigRepository, OneProcessWideStoreOfIndexedCollections) {
    IRFConfigRepository* repo = GetHierarchicalRFConfigRepository();
    ASSERT_NE(repo, nullptr);
    EXPECT_EQ(GetHierarchicalRFConfigRepository(), repo);
    BandPathInfo* info = repo->GetBandPathInfo(901, 3, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetPaths().empty());
    EXPECT_EQ(GetHierarchicalRFConfigRepository()->GetBandPathInfo(901, 3, 0), info);
    EXPECT_EQ(repo->ListBandKeys(901), (Keys{{3, 0}}));
}

}  // namespace
