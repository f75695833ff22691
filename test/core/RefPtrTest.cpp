#include "base/RefPtr.h"

#include <gtest/gtest.h>

namespace {

struct Tracked {
    explicit Tracked(int* d) : destroyed(d) {}
    virtual ~Tracked() { ++*destroyed; }
    int* destroyed;
};

struct Derived : Tracked {
    using Tracked::Tracked;
};

TEST(RefPtrTest, NullCopiesShareCount) {
    RefPtr<Tracked> a;
    {
        RefPtr<Tracked> b = a;
        RefPtr<Tracked> c(b);
        EXPECT_EQ(a.UseCount(), 3);
        EXPECT_TRUE(c.IsNull());
    }
    EXPECT_EQ(a.UseCount(), 1);
}

TEST(RefPtrTest, ObjectDestroyedWithLastReference) {
    int destroyed = 0;
    {
        RefPtr<Tracked> a(new Tracked(&destroyed));
        {
            RefPtr<Tracked> b = a;
            EXPECT_EQ(a.UseCount(), 2);
        }
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RefPtrTest, SelfAndSameObjectAssignment) {
    int destroyed = 0;
    RefPtr<Tracked> a(new Tracked(&destroyed));
    RefPtr<Tracked> b = a;
    RefPtr<Tracked>& self = a;
    a = self;
    EXPECT_EQ(a.UseCount(), 2);
    a = b;
    EXPECT_EQ(a.UseCount(), 2);
    EXPECT_EQ(destroyed, 0);
    RefPtr<Tracked> other(new Tracked(&destroyed));
    a = other;
    b = other;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(other.UseCount(), 3);
}

TEST(RefPtrTest, ComparisonsAreIdentity) {
    int destroyed = 0;
    RefPtr<Tracked> a(new Tracked(&destroyed));
    RefPtr<Tracked> b(new Tracked(&destroyed));
    RefPtr<Tracked> a2 = a;
    EXPECT_TRUE(a.IsEqual(a2));
    EXPECT_FALSE(a.IsNotEqual(a2));
    EXPECT_TRUE(a.IsNotEqual(b));
    EXPECT_NE(a.IsLessThan(b), a.IsGreaterThan(b));
    EXPECT_TRUE(a.IsLessOrEqual(a2));
    EXPECT_TRUE(a.IsGreaterOrEqual(a2));
}

TEST(RefPtrTest, BaseAndDerivedShareOneCount) {
    int destroyed = 0;
    RefPtr<Derived> d(new Derived(&destroyed));
    {
        RefPtr<Tracked> base = d;
        EXPECT_EQ(d.UseCount(), 2);
        RefPtr<Derived> back = base.DynamicCast<Derived>();
        EXPECT_EQ(back.get(), d.get());
        EXPECT_EQ(d.UseCount(), 3);
    }
    EXPECT_EQ(d.UseCount(), 1);
    RefPtr<Tracked> plain(new Tracked(&destroyed));
    EXPECT_TRUE(plain.DynamicCast<Derived>().IsNull());
    EXPECT_EQ(destroyed, 0);
}

}  // namespace
