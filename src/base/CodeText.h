#pragma once
// One row of a generated code-to-text table (tools/md_table_to_cpp.py).
struct CodeText {
    int code;
    const char* text;
};
