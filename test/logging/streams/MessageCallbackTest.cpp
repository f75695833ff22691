#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logging/streams/MessageCallback.h"

namespace {

void Append(void* context, const std::string& message) {
    static_cast<std::vector<std::string>*>(context)->push_back(message);
}
void AppendTagged(void* context, const std::string& message) {
    static_cast<std::vector<std::string>*>(context)->push_back("B:" + message);
}

TEST(MessageCallback, UnboundInvokeDoesNothing) {
    MessageCallback hook;
    EXPECT_FALSE(hook.IsBound());
    hook.Invoke("nobody listens");
}

TEST(MessageCallback, BindReplacesAndNullUnbinds) {
    MessageCallback hook;
    std::vector<std::string> a, b;
    hook.Bind(&a, &Append);
    hook.Invoke("one");
    hook.Bind(&b, &AppendTagged);
    hook.Invoke("two");
    hook.Bind(nullptr, nullptr);
    hook.Invoke("three");
    EXPECT_EQ(a, std::vector<std::string>{"one"});
    EXPECT_EQ(b, std::vector<std::string>{"B:two"});
}

TEST(MessageCallback, ProcessWideHooksAreDistinct) {
    std::vector<std::string> got;
    ShutdownHook.Bind(&got, &Append);
    TestLogHook.Invoke("not for shutdown");
    ShutdownHook.Invoke("SHUTDOWN");
    ShutdownHook.Bind(nullptr, nullptr);
    EXPECT_EQ(got, std::vector<std::string>{"SHUTDOWN"});
}

TEST(MessageCallback, DataLoggerVersion) {
    const int before = GetDataLoggerVersion();
    EXPECT_EQ(before, 0);
    SetDataLoggerVersion(1);
    EXPECT_EQ(GetDataLoggerVersion(), 1);
    SetDataLoggerVersion(before);
}

}  // namespace
