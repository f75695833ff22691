#pragma once
// One NV item of the NV tool: its definition (id, name, layout lists, flags)
// and up to five values (value index 0..4), each a byte stream exactly as
// the phone stores it.
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "phonelib/nvtool/NVTypeCode.h"

class NVTool_Manager;

// Formats without a fixed buffer and writes the line to the debug output.
void NVDebugVPrintf(const char* format, va_list args);

enum NVItemKind : int32_t {
    NVItemKind_Numbered = 0,
    NVItemKind_Efs = 1,
    NVItemKind_Tree = 2,
};

class NVItem {
public:
    static constexpr int kValueCount = 5;
    static constexpr size_t kNameFieldSize = 120;
    static constexpr size_t kDescriptionFieldSize = 100;
    // Largest value a compressed stream may inflate to.
    static constexpr size_t kInflateCapacity = 5242880;
    static constexpr int32_t kValueSourceTyped = 0;
    static constexpr int32_t kValueSourceRaw = 1;

    explicit NVItem(uint16_t id);
    virtual ~NVItem();
    NVItem(const NVItem&) = delete;
    NVItem& operator=(const NVItem&) = delete;

    // Value text: mode 0 typed (one token per element), 1 raw bytes;
    // radix 0 decimal, 1 hexadecimal.
    virtual bool GetValueText(int32_t mode, int32_t radix, std::string& text, int index, bool packed) const;
    // name:id:short codes / name:id:type names.
    virtual void GetCodeLayoutText(std::string* buffer) const;
    virtual void GetTypeLayoutText(std::string* buffer) const;
    // Packed layout size over the fixed and the variant code lists.
    virtual int32_t GetSize() const;

    uint16_t GetID() const { return id_; }
    NVItemKind GetKind() const { return kind_; }

    bool SetName(const std::string& text);
    bool SetDescription(const std::string& text);
    // Copies the whole name field, or its first capacity bytes.
    void GetName(char* buffer, size_t capacity) const;
    std::string GetNameText() const { return name_.data(); }
    std::string GetDescriptionText() const { return description_.data(); }

    void SetSubscriptionID(uint8_t subscription);
    uint8_t GetSubscriptionID() const { return subscription_; }
    void SetMaxIndex(int32_t maxIndex);
    int32_t GetMaxIndex() const { return maxIndex_; }
    void SetCompressed(bool value) { compressed_ = value; }
    bool IsCompressed() const { return compressed_; }
    void SetVariableSize(bool value) { variableSize_ = value; }
    bool IsVariableSize() const { return variableSize_; }
    void SetVariantType(bool value) { variantType_ = value; }
    bool IsVariantType() const { return variantType_; }
    void SetVariantOffset(int32_t offset) { variantOffset_ = offset; }
    int32_t GetVariantOffset() const { return variantOffset_; }
    void SetValueSource(int32_t source) { valueSource_ = source; }
    int32_t GetValueSource() const { return valueSource_; }
    void SetUseProvisioningStore(bool value) { useProvisioningStore_ = value; }
    bool GetUseProvisioningStore() const { return useProvisioningStore_; }

    // Layout lists.
    void AddTypeCodes(NVTypeCode code, int32_t count);
    void AddTypeNames(const std::string& name, int32_t count);
    void AddMemberNames(const std::string& name, int32_t count);
    void AddMemberDescriptions(const std::string& text, int32_t count);
    bool HasBitFields() const;
    std::vector<NVTypeCode>& TypeCodes() { return typeCodes_; }
    const std::vector<NVTypeCode>& TypeCodes() const { return typeCodes_; }
    std::vector<std::string>& TypeNames() { return typeNames_; }
    const std::vector<std::string>& TypeNames() const { return typeNames_; }
    std::vector<std::string>& MemberNames() { return memberNames_; }
    const std::vector<std::string>& MemberNames() const { return memberNames_; }
    std::vector<std::string>& MemberDescriptions() { return memberDescriptions_; }
    const std::vector<std::string>& MemberDescriptions() const { return memberDescriptions_; }
    std::vector<std::string>& VariantTypeNames() { return variantTypeNames_; }
    std::vector<std::string>& VariantMemberNames() { return variantMemberNames_; }
    std::vector<NVTypeCode>& VariantTypeCodes() { return variantTypeCodes_; }
    const std::vector<NVTypeCode>& VariantTypeCodes() const { return variantTypeCodes_; }

    // A plain numbered item with this item's definition and no values.
    std::unique_ptr<NVItem> CloneDefinition() const;

    // Values; every operation refuses an index outside 0..4.
    bool HasValue(int index) const;
    void ClearValue(int index);
    bool SetValueFromByteStream(const uint8_t* data, uint32_t length, int index, bool compressedInput);
    // length: the buffer's capacity on entry, the bytes given on success.
    bool GetValueByteStream(uint8_t* buffer, uint32_t& length, int index, bool compressOutput) const;
    bool LoadRawValueFromFile(std::FILE* file);
    bool SetRawValue128(const std::vector<uint8_t>& bytes);
    // Reads the element at the cursor of value[index]; skip >= 0 restarts the
    // cursor and steps over skip elements first, skip < 0 goes on.
    bool GetNextMemberValue(uint8_t* destination, uint32_t capacity, NVTypeCode& typeCode, int index, int skip,
                            bool packed);
    // The value bytes (empty for an index outside 0..4).
    const std::vector<uint8_t>& Value(int index) const;
    std::vector<uint8_t>* MutableValue(int index);

    // Values as text tokens, separated by runs of " ,\t\n".
    static int32_t CountTokens(const std::string& text);
    static bool ParseTokens(const std::string& text, int32_t radix, std::vector<int64_t>& values, int32_t& count);
    bool SetValueFromText(int32_t mode, int32_t radix, const std::string& text, int index, bool packed);
    bool AppendMemberValue(NVTypeCode code, int64_t value, int index, bool packed);
    bool FormatMemberValue(int32_t radix, int32_t mode, NVTypeCode code, size_t position, std::string& text,
                           bool notLast, int index, bool packed) const;
    int32_t GetTypeLayoutTextLength() const;
    void GetMemberNamesText(std::string& text) const;
    bool SetVariantValueFromText(int32_t mode, int32_t radix, const std::string& text, int index,
                                 const NVTool_Manager& manager);
    bool SetVariantValueFromByteStream(const uint8_t* data, uint32_t length, int index, bool compressedInput,
                                       const NVTool_Manager& manager);

    void DebugPrint(const char* format, ...) const
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

protected:
    void SetKind(NVItemKind kind) { kind_ = kind; }
    // Stores the subscription as it comes (EFS paths carry their own).
    void SetSubscriptionUnclamped(uint8_t subscription) { subscription_ = subscription; }

private:
    static bool ValidIndex(int index) { return index >= 0 && index < kValueCount; }
    NVTypeCode CodeOfElement(size_t element, bool& found) const;
    std::string LayoutHead() const;
    void ClearVariantLists();
    size_t ElementCount() const { return typeCodes_.size() + variantTypeCodes_.size(); }

    bool useProvisioningStore_ = false;
    NVItemKind kind_ = NVItemKind_Numbered;
    uint8_t subscription_ = 0;
    int32_t valueSource_ = kValueSourceTyped;
    uint16_t id_;
    std::array<std::vector<uint8_t>, kValueCount> values_;
    std::array<char, kNameFieldSize> name_{};
    std::array<char, kDescriptionFieldSize> description_{};
    std::vector<NVTypeCode> typeCodes_;
    std::vector<std::string> memberNames_;
    std::vector<std::string> memberDescriptions_;
    std::vector<std::string> typeNames_;
    std::vector<std::string> variantTypeNames_;
    std::vector<std::string> variantMemberNames_;
    std::vector<NVTypeCode> variantTypeCodes_;
    int32_t maxIndex_ = 0;
    bool compressed_ = false;
    bool variableSize_ = false;
    bool variantType_ = false;
    int32_t variantOffset_ = 0;
    std::array<uint32_t, kValueCount> readPositions_{};
    std::array<uint32_t, kValueCount> readElements_{};
};
