#include "base/CGenericData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

void Yes(const void* v, std::string& out) { out = *static_cast<const bool*>(v) ? "Yes" : "No"; }

template <class T>
std::string Text(const T& v) {
    return CGenericData<T>(v).ToString();
}

enum Colour { Red = 2, Blue = -7 };

struct Record {
    int x = 0;
    bool IsLessThan(const Record&) const { throw CApplicationException("GENERAL_EXCEPTION", "no"); }
    bool IsGreaterThan(const Record&) const { throw CApplicationException("GENERAL_EXCEPTION", "no"); }
    bool IsLessOrEqual(const Record&) const { throw CApplicationException("GENERAL_EXCEPTION", "no"); }
    bool IsGreaterOrEqual(const Record&) const { throw CApplicationException("GENERAL_EXCEPTION", "no"); }
    bool IsNotEqual(const Record&) const { throw CApplicationException("GENERAL_EXCEPTION", "no"); }
    bool IsEqual(const Record&) const { throw CApplicationException("GENERAL_EXCEPTION", "no"); }
};

TEST(GenericDataTest, DefaultTexts) {
    EXPECT_EQ(Text(true), "1");
    EXPECT_EQ(Text(false), "0");
    EXPECT_EQ(Text(-42), "-42");
    EXPECT_EQ(Text<uint64_t>(18446744073709551615ull), "18446744073709551615");
    EXPECT_EQ(Text<unsigned char>(65), "A");
    EXPECT_EQ(Text<char>('z'), "z");
    EXPECT_EQ(Text(0.1), "0.1");
    EXPECT_EQ(Text(1234567.0), "1.23457e+006");
    EXPECT_EQ(Text(2.5f), "2.5");
    EXPECT_EQ(Text(std::string("abc")), "abc");
    EXPECT_EQ(Text(Blue), "-7");
    EXPECT_EQ(Text(std::vector<int>{1, 2, 3}), "1 2 3");
    EXPECT_EQ(Text(std::vector<int>{}), "");
    EXPECT_EQ(Text(std::vector<std::string>{"a", "", "b"}), "a  b");
    EXPECT_EQ(Text(Record{}), "Streaming not supported");
}

TEST(GenericDataTest, FormatterReplacesDefaultTextAndSurvivesClone) {
    CGenericData<bool> b(true);
    b.SetFormatter(&Yes);
    EXPECT_EQ(b.ToString(), "Yes");
    std::unique_ptr<IGenericData> c(b.Clone());
    EXPECT_EQ(c->ToString(), "Yes");
    b.SetFormatter(nullptr);
    EXPECT_EQ(b.ToString(), "1");
}

TEST(GenericDataTest, CTextHolderSharesThePointer) {
    char text[] = "abc";
    CGenericData<const char*> h(text);
    std::unique_ptr<IGenericData> c(h.Clone());
    text[0] = 'x';
    EXPECT_EQ(h.ToString(), "xbc");
    EXPECT_EQ(c->ToString(), "xbc");
    CGenericData<const char*> null(nullptr);
    EXPECT_EQ(null.ToString(), "");
}

TEST(GenericDataTest, NaNComparesUnequalToEverything) {
    CGenericData<double> nan(std::numeric_limits<double>::quiet_NaN());
    CGenericData<double> one(1.0);
    EXPECT_FALSE(nan.IsEqual(nan));
    EXPECT_TRUE(nan.IsNotEqual(nan));
    EXPECT_FALSE(nan.IsLessOrEqual(one));
    EXPECT_FALSE(nan.IsGreaterOrEqual(one));
    EXPECT_FALSE(one.IsLessThan(nan));
}

TEST(GenericDataTest, VectorsCompareLexicographically) {
    CGenericData<std::vector<int>> a({1, 2});
    CGenericData<std::vector<int>> b({1, 2, 0});
    EXPECT_TRUE(a.IsLessThan(b));
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(a.IsNotEqual(b));
    EXPECT_TRUE(b.IsGreaterOrEqual(a));
    CGenericData<std::vector<int>> a2({1, 2});
    EXPECT_TRUE(a.IsEqual(a2));
    EXPECT_TRUE(a.IsLessOrEqual(a2));
}

TEST(GenericDataTest, OrderingsOfScalars) {
    EXPECT_TRUE(CGenericData<bool>(false).IsLessThan(CGenericData<bool>(true)));
    EXPECT_TRUE(CGenericData<char>(static_cast<char>(-1)).IsLessThan(CGenericData<char>(1)));
    EXPECT_TRUE(CGenericData<unsigned char>(255).IsGreaterThan(CGenericData<unsigned char>(1)));
    EXPECT_TRUE(CGenericData<std::string>("ab").IsLessThan(CGenericData<std::string>("abc")));
    EXPECT_TRUE(CGenericData<Colour>(Blue).IsLessThan(CGenericData<Colour>(Red)));
}

TEST(GenericDataTest, RecordComparisonsRefuse) {
    CGenericData<Record> a, b;
    EXPECT_THROW(a.IsEqual(b), CApplicationException);
    EXPECT_THROW(a.IsLessThan(b), CApplicationException);
}

TEST(GenericDataTest, IntegersOfOtherWidthsCompareByValue) {
    CGenericData<int> v(-1);
    CGenericData<long> limit(5);
    CGenericData<unsigned int> big(4000000000u);
    EXPECT_TRUE(v.IsLessOrEqual(limit));
    EXPECT_TRUE(v.IsLessThan(big));  // no wrap-around across signedness
    EXPECT_TRUE(big.IsGreaterThan(limit));
}

TEST(GenericDataTest, OtherTypesAreRefusedNotReinterpreted) {
    CGenericData<double> d(1.0);
    CGenericData<std::string> s("1");
    EXPECT_THROW(d.IsEqual(s), CApplicationException);
    IGenericData& h = d;
    int i = 0;
    EXPECT_THROW(h.GetValueAs(i), CApplicationException);
    std::string text;
    EXPECT_THROW(h.GetValueAs(text), CApplicationException);
    double out = 0;
    h.GetValueAs(out);
    EXPECT_EQ(out, 1.0);
}

TEST(GenericDataTest, IntegerReadsConvertWhenTheValueFits) {
    CGenericData<long> l(300);
    IGenericData& h = l;
    int i = 0;
    h.GetValueAs(i);
    EXPECT_EQ(i, 300);
    unsigned char c = 0;
    EXPECT_THROW(h.GetValueAs(c), CApplicationException);
    h.SetValueAs(7);
    EXPECT_EQ(l.value, 7);
    CGenericData<long> neg(-1);
    unsigned int u = 0;
    EXPECT_THROW(static_cast<IGenericData&>(neg).GetValueAs(u), CApplicationException);
}

}  // namespace
