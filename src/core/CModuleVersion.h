#pragma once
// Version information of an executable file, read from its version resource
// (the resource section of a Windows PE file; other files have none), and a
// small path holder.

#include <string>

class CFilePath {
public:
    virtual ~CFilePath() = default;
    virtual void SetPath(const std::string& path) { path_ = path; }
    // The part of the path before its last separator ("\" or "/"); empty
    // when there is none.
    virtual std::string GetFolder() const;
    // True when the folder is empty or names an existing directory.
    virtual bool FolderExists() const;

private:
    std::string path_;
};

class CModuleVersion {
public:
    virtual ~CModuleVersion() = default;
    // Reads the numeric product and file versions ("%u,%u,%u,%u") and the
    // file description; false when the file has no version resource.
    virtual bool ReadVersionInfo(const std::string& path);

    std::string productVersion;
    std::string fileVersion;
    std::string fileDescription;
};

class CModuleVersion_V2 : public CModuleVersion {
public:
    // Resolves the name, then reads as CModuleVersion does; false when the
    // resolved file does not exist.
    bool ReadVersionInfo(const std::string& fileName) override;
    // Resolves the name, then ReadProductVersion.
    virtual bool ReadVersionInfoExtended(const std::string& fileName);
    // A name with a drive ("C:...", longer than 3 characters) or an absolute
    // file-system path stays as it is; others are taken relative to the
    // running executable's folder. Empty when that folder is unknown.
    virtual std::string ResolvePath(const std::string& fileName);
    // Both texts from the "ProductVersion" string of the first translation;
    // without it, the numeric versions and the description.
    virtual bool ReadProductVersion(const std::string& path);
};
