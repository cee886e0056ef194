#pragma once
// The script interpreter's variable store: 10,496 fixed variables in four families (#0-#8191
// width 1, @0-@2047 width 4, $0-$229 width 16, registers A-Z width 16), up to 16 arrays declared
// at run time, and the argument frames of script functions. A stored value is clamped to
// 0 .. 2^width, both ends included, so a width-1 flag holds 0, 1 or 2.
//
// A failed access (unknown name, undeclared array, index out of range) is fatal: the error box,
// then the failure hook, then the process ends with exit code 3.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/CString.h"

// One named variable or one declared array.
class CValiable {
public:
    CValiable();  // empty name, one element, width 1
    CValiable(const char* name, INT32 bits, INT32 count);
    virtual ~CValiable() = default;
    CValiable(CValiable&&) noexcept = default;
    CValiable& operator=(CValiable&&) noexcept = default;

    // 0, or -1 when the index is out of range; index -1 means element 0.
    int Get(INT32& value, INT32 index) const;
    // Clamps to the width range, then checks the index like Get.
    int Set(INT32 value, INT32 index);
    // One entry: the first 6 bytes of the name, i32 count, the values, i32 width. A loaded entry
    // with a count outside 1..kMaxArrayCount or a width other than 1, 4 or 16 throws
    // CArchiveException(badSchema) and leaves this entry as it was.
    void Serialize(CArchive& ar);

    INT32 Clamp(INT32 value) const;

    char m_szName[8] = {};
    std::unique_ptr<INT32[]> m_pValues;
    INT32 m_nCount = 1;
    INT32 m_nBits = 1;
};

inline constexpr int kArgFrameSlots = 6;

struct ArgFrame {
    std::array<CString, kArgFrameSlots> m_astrName;
    std::array<INT32, kArgFrameSlots> m_anValue{};
};

// Oldest first. Only the newest frame is ever read, so older ones beyond kMaxArgFrames are
// dropped rather than kept for the whole run.
using CArgFrameList = std::deque<ArgFrame>;

inline constexpr int kFlagCount = 8192;
inline constexpr int kCounterCount = 2048;
inline constexpr int kNumberCount = 230;
inline constexpr int kRegisterCount = 26;
inline constexpr int kFlagBase = 0;
inline constexpr int kCounterBase = kFlagBase + kFlagCount;        // 8192
inline constexpr int kNumberBase = kCounterBase + kCounterCount;   // 10240
inline constexpr int kRegisterBase = kNumberBase + kNumberCount;   // 10470
inline constexpr int kFixedVarCount = kRegisterBase + kRegisterCount;  // 10496

inline constexpr int kMaxArrays = 16;
inline constexpr int kMaxArrayNameLength = 7;
inline constexpr INT32 kMaxArrayCount = 1 << 20;
inline constexpr int kMaxArgFrames = 16;
// Array indexes nested deeper than this inside one reference are a failed access.
inline constexpr int kMaxIndexNesting = 32;

// The store's part of the state stream, read whole and checked before any of it is applied:
// the values of the fixed variables in table order, then the declared arrays of the stream.
struct VariableStoreRecord {
    struct Array {
        char szName[8] = {};  // the six bytes the stream keeps, NUL-padded
        INT32 nBits = 1;
        std::vector<INT32> values;
    };
    std::vector<INT32> fixedValues;
    std::vector<Array> arrays;
};

// Results of DeclareArray.
enum : int {
    DECLARE_OK = 0,
    DECLARE_EXISTS = 156,
    DECLARE_REFUSED = -1,  // empty or over-long name, count outside 1..kMaxArrayCount, table full
};

struct CPreparedExpression;

class CValiableList {
public:
    CValiableList();
    virtual ~CValiableList() = default;
    CValiableList(const CValiableList&) = delete;
    CValiableList& operator=(const CValiableList&) = delete;

    // Name forms: "#n", "@n", "$n" (n decimal without leading zeros), a register "A".."Z", a name
    // beginning with a numeral ("5" is "@5"), or an array element "name[index]" (index text
    // substituted, then read as a leading decimal).
    INT32 GetVal(const char* name);
    void SetVal(const char* name, INT32 value);

    // Substitutes a copy of text and evaluates it.
    INT32 Evaluate(const char* text);
    // The same value, through the prepared form in cache: made on first use (and again when it
    // was made from another text), then only evaluated. Texts the form cannot serve, and texts in
    // which a parameter name of the newest argument frame occurs, take Evaluate.
    INT32 EvaluatePrepared(const CString& text, std::shared_ptr<const CPreparedExpression>& cache);
    std::shared_ptr<const CPreparedExpression> Prepare(const CString& text) const;
    // Replaces parameter names and variable references in text by decimal values.
    void Substitute(CString& text);

    // Table position of a fixed variable, or -1. Exact names only: "@05", "@+5" and "@5x" are
    // not "@5".
    int FindVal(std::string_view name) const;
    int FindVal(const char* name) const { return FindVal(std::string_view(name ? name : "")); }
    // Index of the declared array of exactly this name, or -1.
    int FindArray(std::string_view name) const;
    int FindArray(const char* name) const { return FindArray(std::string_view(name ? name : "")); }
    // DECLARE_OK, DECLARE_EXISTS (nothing changes) or DECLARE_REFUSED. The width follows the
    // first character: '#' 1, '@' 4, anything else 16.
    int DeclareArray(const char* name, INT32 count);

    // Appends an empty frame and returns it for the caller to fill.
    ArgFrame& PushArgFrame();

    // The fixed variables in table order, the array count, then every declared array. A load
    // reads the whole store part of the stream before changing anything; a stream that does not
    // match the table throws CArchiveException(badSchema). Arrays of the stream replace the
    // declared arrays in order (created or resized as needed); later declared arrays stay.
    void Serialize(CArchive& ar);
    // The two halves of a load, for a caller that checks the whole stream before applying any of
    // it. ReadRecord is false when the stream does not match this store's table (a name, count or
    // width of a fixed variable) or an array breaks the limits; the end of the data throws
    // CArchiveException(endOfFile). Nothing of the store changes.
    bool ReadRecord(CArchive& ar, VariableStoreRecord* pRecord) const;
    void ApplyRecord(VariableStoreRecord&& record);
    VariableStoreRecord MakeRecord() const;
    // Names and widths of the fixed variables come from this store's table.
    void WriteRecord(CArchive& ar, const VariableStoreRecord& record) const;

    // Runs after the error box of a failed access, just before the process ends.
    void SetFailureHook(std::function<void()> hook) { m_fnFailureHook = std::move(hook); }
    // Replaces the process end (std::_Exit) after a failed access; tests throw from it. If it
    // returns, the failed read gives 0 and the failed write changes nothing.
    void SetExitFunction(std::function<void(int)> exitFunction) { m_fnExit = std::move(exitFunction); }

    std::vector<CValiable> m_aVal;  // kFixedVarCount entries
    std::array<std::unique_ptr<CValiable>, kMaxArrays> m_apArray;
    INT32 m_nArrays = 0;
    CArgFrameList m_lstArgFrames;

private:
    enum class Access { read, write };

    // The entry a GetVal/SetVal name addresses and the element index in it; nullptr when the
    // name or the array is unknown.
    CValiable* Resolve(std::string_view name, INT32& index, int depth);
    INT32 ReadFixed(std::string_view name);
    INT32 ReadArrayElement(std::string_view arrayName, CString indexText, int depth);
    void SubstituteAt(CString& text, int depth);
    void ReplaceParameters(CString& text) const;
    bool ParametersOccurIn(const CString& text) const;
    void Fail(Access access);

    std::function<void()> m_fnFailureHook;
    std::function<void(int)> m_fnExit;
};
