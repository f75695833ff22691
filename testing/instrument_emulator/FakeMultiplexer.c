/* A multiplexer component for tests: records every call as a text line and
 * keeps global variables in the process. fake_multiplexer_calls,
 * fake_multiplexer_reset and fake_multiplexer_set_result let the test read
 * the record and choose the results. */
#include <stdio.h>
#include <string.h>

#define MAX_VARS 64
static char g_calls[65536];
static char g_names[MAX_VARS][128];
static char g_values[MAX_VARS][1024];
static int g_count = 0;
static int g_result = 1;

static void record(const char* text)
{
    size_t used = strlen(g_calls);
    snprintf(g_calls + used, sizeof g_calls - used, "%s\n", text);
}

const char* fake_multiplexer_calls(void) { return g_calls; }
void fake_multiplexer_reset(void)
{
    g_calls[0] = 0;
    g_count = 0;
    g_result = 1;
}
void fake_multiplexer_set_result(int result) { g_result = result; }

int SwitchPathB(int one, const char* config, int dut, const char* ports, const char* bands)
{
    char line[4096];
    snprintf(line, sizeof line, "SwitchPathB(%d,%s,%d,%s,%s)", one, config, dut, ports, bands);
    record(line);
    return g_result;
}
int SwitchPathByAntennaNumbers(int one, const char* config, int dut, const char* tx, const char* rx, const char* extra)
{
    char line[4096];
    snprintf(line, sizeof line, "SwitchPathByAntennaNumbers(%d,%s,%d,%s,%s,%s)", one, config, dut, tx, rx, extra);
    record(line);
    return g_result;
}
int SetPortsPathsGlobalVariable(int one, const char* config, int dut)
{
    char line[2048];
    snprintf(line, sizeof line, "SetPortsPathsGlobalVariable(%d,%s,%d)", one, config, dut);
    record(line);
    return g_result;
}
int LockResource(int one, const char* config, int dut, int timeout)
{
    char line[2048];
    snprintf(line, sizeof line, "LockResource(%d,%s,%d,%d)", one, config, dut, timeout);
    record(line);
    return g_result;
}
int UnlockResource(int one, const char* config, int dut)
{
    char line[2048];
    snprintf(line, sizeof line, "UnlockResource(%d,%s,%d)", one, config, dut);
    record(line);
    return g_result;
}
void SetGlobalVariable(const char* name, const char* value)
{
    char line[2048];
    snprintf(line, sizeof line, "SetGlobalVariable(%s,%s)", name, value);
    record(line);
    for (int i = 0; i < g_count; ++i)
        if (strcmp(g_names[i], name) == 0) {
            snprintf(g_values[i], sizeof g_values[i], "%s", value);
            return;
        }
    if (g_count < MAX_VARS) {
        snprintf(g_names[g_count], sizeof g_names[g_count], "%s", name);
        snprintf(g_values[g_count], sizeof g_values[g_count], "%s", value);
        ++g_count;
    }
}
void GetGlobalVariable(const char* name, char* buffer, int size)
{
    if (size < 1)
        return;
    buffer[0] = 0;
    for (int i = 0; i < g_count; ++i)
        if (strcmp(g_names[i], name) == 0) {
            snprintf(buffer, (size_t)size, "%s", g_values[i]);
            return;
        }
}
