#pragma once
// Element names of the result log and the marker of a limit text that was
// never given. Compared exactly, case included. Constant arrays, so that they
// are usable during static initialisation too.

inline constexpr char DataItemLogName[] = "DI";
inline constexpr char ResultLogName[] = "Result";
inline constexpr char LinkLogName[] = "Link";
inline constexpr char ExceptionLogName[] = "Exception";
inline constexpr char DataSetLogName[] = "DataSet";
inline constexpr char TestCollectionLogName[] = "TestCollection";
inline constexpr char TestLogName[] = "Test";
inline constexpr char TimeLogName[] = "Time";
inline constexpr char DateLogName[] = "Date";
inline constexpr char LimitLogName[] = "Limits";
inline constexpr char InputsLogName[] = "Inputs";
inline constexpr char OutputsLogName[] = "Outputs";
inline constexpr char DataSetCollectionLogName[] = "DataSetCollection";
inline constexpr char UUTLogName[] = "UUT";
inline constexpr char ImageLogName[] = "Image";
inline constexpr char TesterLogName[] = "Tester";

// The text both limit texts of a limit element hold until a limit is given.
inline constexpr char LimitUnsetValue[] = "UNSET";
