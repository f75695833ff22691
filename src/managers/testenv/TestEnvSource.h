#pragma once
// Source-file text of the test environment manager's timed presence checks.
inline constexpr const char* kTestEnvSourceFile = "CommonComponents/Managers/commontestenvironmentmanager_v_1_0";
