#include "repository/resultcodes/ResultLogNames.h"

#include <gtest/gtest.h>

#include <string>

// The element names are the result log's file format.
TEST(ResultLogNames, ElementNamesAndUnsetMarker) {
    const std::pair<std::string, std::string> names[] = {
        {DataItemLogName, "DI"},       {ResultLogName, "Result"},
        {LinkLogName, "Link"},         {ExceptionLogName, "Exception"},
        {DataSetLogName, "DataSet"},   {TestCollectionLogName, "TestCollection"},
        {TestLogName, "Test"},         {TimeLogName, "Time"},
        {DateLogName, "Date"},         {LimitLogName, "Limits"},
        {InputsLogName, "Inputs"},     {OutputsLogName, "Outputs"},
        {DataSetCollectionLogName, "DataSetCollection"},
        {UUTLogName, "UUT"},           {ImageLogName, "Image"},
        {TesterLogName, "Tester"},     {LimitUnsetValue, "UNSET"}};
    for (const auto& [actual, expected] : names) EXPECT_EQ(actual, expected);
    EXPECT_NE(std::string("result"), ResultLogName);
}
