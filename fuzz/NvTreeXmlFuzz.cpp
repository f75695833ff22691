// NV tree items in their XML form: the input is parsed as a document and its
// root and the root's children are each read as an NvTreeFile element into
// the binary tree value. A reader that fails gives false; the XML layer's own
// errors come as platform::xml::XmlError, by design.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "phonelib/nv/CNVTree_XML_Reader.h"
#include "platform/xml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::xml::Document document;
    try {
        document = platform::xml::Document::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const platform::xml::XmlError&) {
        return 0;
    }
    const platform::xml::Element root = document.Root();
    if (!root)
        return 0;
    std::vector<platform::xml::Element> elements{root};
    for (const platform::xml::Element& child : root.Children())
        elements.push_back(child);
    for (const platform::xml::Element& element : elements) {
        CNVTree_XML_Reader reader;
        if (reader.Read(element)) {
            std::vector<uint8_t> value;
            reader.GetData(value);
            if (value.size() != reader.GetDataSize() || reader.GetText().size() != 3 * value.size())
                __builtin_trap();
        }
    }
    return 0;
}
