#pragma once
// What a fresh installation root needs before the first test runs: the
// product's temporary folder tree and the result-log stylesheets that the
// built-in defaults name.

#include <string>
#include <vector>

// Creates "C:\Zentrova\", "C:\Zentrova\KIVRA\" and "C:\Zentrova\KIVRA\Temp\"
// (results ignored), then writes each missing stylesheet into
// "C:\Zentrova\KIVRA\Databases\". Files that exist are left alone.
void SeedInstallationRoot();

// The installed stylesheets: file name and text.
struct InstalledStylesheet {
    const char* fileName;
    const char* text;
};
const std::vector<InstalledStylesheet>& InstalledStylesheets();
