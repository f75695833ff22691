#pragma once
// Readers of NV tree elements. CNVTree_XML_Reader turns an NvTreeFile
// element into the binary NV tree item: "VTNV", version 1, the node count
// and the zlib-compressed node records with their items.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/xml/XmlDocument.h"

class CNVTree_Reader {
public:
    CNVTree_Reader() = default;
    virtual ~CNVTree_Reader() = default;
    CNVTree_Reader(const CNVTree_Reader&) = delete;
    CNVTree_Reader& operator=(const CNVTree_Reader&) = delete;

    // Keeps the element and parses it; gives what Parse gives.
    bool Read(const platform::xml::Element& source);
    const platform::xml::Element& Source() const { return source_; }

protected:
    virtual bool Parse() { return true; }

private:
    platform::xml::Element source_;
};

class INVTree_String_Reader {
public:
    virtual ~INVTree_String_Reader() = default;
    virtual std::string GetText() const = 0;
};

class CNVTree_XML_Reader : public CNVTree_Reader, public INVTree_String_Reader {
public:
    ~CNVTree_XML_Reader() override;

    // Appends the item's bytes to data (nothing when there are none).
    void GetData(std::vector<uint8_t>& data) const;
    uint32_t GetDataSize() const { return static_cast<uint32_t>(value_.size()); }
    // "56 54 4E 56 ..." with a blank after every byte; empty when nothing was read.
    std::string GetText() const override;
    uint16_t GetNodeCount() const { return nodeCount_; }

protected:
    bool Parse() override;

private:
    bool ReadHeader(const platform::xml::Element& element);
    bool ReadNode(const platform::xml::Element& node);
    void ReadItems(const platform::xml::Element& node);
    void ReadMembers(const platform::xml::Element& parent, int depth);
    void ReadStructs(const platform::xml::Element& member, int depth);
    void AppendValues(const std::string& text, uint16_t code);
    bool CompressBody();

    std::vector<uint8_t> value_;
    std::vector<uint8_t> body_;
    uint16_t nodeCount_ = 0;
};
