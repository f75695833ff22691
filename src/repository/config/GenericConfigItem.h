#pragma once
// One typed configuration item as passed between the configuration reader,
// the automation server and the repository.
#include <cstdint>
#include <string>

struct GenericConfigItem {
    int32_t type = 0;    // 0 text, 1 double, 2 long, 3 bool
    std::string name;    // stored by the repository in key normal form
    std::string value;   // value text as written in the document or by the client
};
