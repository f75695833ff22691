#pragma once
// Every program that uses the message streams has the lower layers' error
// and debug lines (base/ServiceHooks.h) written to them: this header, included
// by the streams' public headers, installs the writers once at start-up.

bool InstallStreamLineWriters();
inline const bool kStreamLineWritersInstalled = InstallStreamLineWriters();
