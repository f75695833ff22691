#pragma once
// Runs the independent python decoder (testing/sweep_decoder) over byte
// images written to a scratch folder and returns its "kind.field" values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ImageDecoder {
public:
    ImageDecoder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sweep-images-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) != nullptr)
            dir_ = buf.data();
    }
    ~ImageDecoder()
    {
        std::error_code ec;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ec);
    }

    // Adds one image of the given kind ("segment", "polling", "xo", "record", "idc").
    void Add(const std::string& kind, const void* data, size_t size)
    {
        std::string path = dir_ + "/image" + std::to_string(images_.size()) + ".bin";
        std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
        images_.emplace_back(kind, path);
    }

    // Decodes every image added; returns one map of fields per image.
    std::vector<std::map<std::string, long long>> Decode()
    {
        std::string cmd = "python3 '" SWEEP_IMAGE_DECODER "'";
        for (auto& [kind, path] : images_)
            cmd += " " + kind + " '" + path + "'";
        std::vector<std::map<std::string, long long>> out;
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) {
            ADD_FAILURE() << "cannot run the decoder";
            return out;
        }
        char line[512];
        while (fgets(line, sizeof line, p) != nullptr) {
            std::string s(line);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            size_t dot = s.find('.');
            size_t eq = s.find('=');
            if (dot == std::string::npos || eq == std::string::npos)
                continue;
            std::string field = s.substr(dot + 1, eq - dot - 1);
            if (field == "size")
                out.emplace_back();
            if (field == "error")
                ADD_FAILURE() << s;
            else if (!out.empty())
                out.back()[field] = std::strtoll(s.c_str() + eq + 1, nullptr, 10);
        }
        EXPECT_EQ(pclose(p), 0);
        EXPECT_EQ(out.size(), images_.size());
        return out;
    }

private:
    std::string dir_;
    std::vector<std::pair<std::string, std::string>> images_;
};

// Compares the decoded fields with a table worked by hand.
inline void ExpectFields(const std::map<std::string, long long>& got,
                         const std::vector<std::pair<std::string, long long>>& expected, const std::string& what)
{
    for (const auto& [field, value] : expected) {
        auto it = got.find(field);
        if (it == got.end())
            ADD_FAILURE() << what << ": no field " << field;
        else
            EXPECT_EQ(it->second, value) << what << "." << field;
    }
}
