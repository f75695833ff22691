#pragma once
// The process-wide registry of test loggers, one per logger name and phone
// index. The registry owns the loggers.

#include <cstdint>
#include <string>

class ITestLogger;

class CTestLoggerFactory {
public:
    // Makes the logger of the pair unless it exists; throws when the
    // repository's "<name>LoggerVersion" holds another version than "0.0".
    static void CreateLogger(const std::string& name, int32_t index);
    // The registered logger; throws when there is none.
    static ITestLogger* GetLogger(const std::string& name, int32_t index);
    // Destroys and unregisters the logger; throws when there is none.
    static void DestroyLogger(const std::string& name, int32_t index);
    static bool HasLogger(const std::string& name, int32_t index);

    // While a run scope is open, the loggers created in it are remembered;
    // those still registered when the scope closes are destroyed. The test
    // database opens one around each test, so that a logger whose Exit
    // failed or was skipped does not survive into the next test.
    class RunScope {
    public:
        RunScope();
        ~RunScope();
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

    private:
        void* previous_;
    };
};
