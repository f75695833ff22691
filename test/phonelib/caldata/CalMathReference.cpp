#include "CalMathReference.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

std::optional<std::vector<double>> RunCalMathReference(const std::string& mode,
                                                       const std::vector<std::vector<double>>& rows)
{
    namespace fs = std::filesystem;
    if (!fs::exists("/usr/bin/python3"))
        return std::nullopt;
    const fs::path script = fs::path(__FILE__).parent_path() / "calmath_reference.py";
    char dirTemplate[] = "/tmp/calmath_refXXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (dir == nullptr)
        return std::nullopt;
    const fs::path in = fs::path(dir) / "in.txt";
    const fs::path out = fs::path(dir) / "out.txt";
    {
        std::ofstream f(in);
        f << std::setprecision(17);
        for (const auto& row : rows) {
            for (double v : row)
                f << v << ' ';
            f << '\n';
        }
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/usr/bin/python3", "python3", script.c_str(), mode.c_str(), in.c_str(), out.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::optional<std::vector<double>> result;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::ifstream f(out);
        std::vector<double> values;
        double v = 0;
        while (f >> v)
            values.push_back(v);
        result = values;
    }
    fs::remove_all(dir);
    return result;
}
