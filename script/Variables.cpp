/*
 * Keeps the fixed variables in one flat table with the declared arrays beside it, and turns names
 * into places in them. GetVal and SetVal both go through Resolve, which takes plain names to
 * FindVal and "name[index]" to FindArray after substituting variables in the index. A name or
 * access that fails ends in Fail.
 */
#include "script/Variables.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/msg/MessageBox.h"
#include "script/Expression.h"
#include "script/ExpressionNumber.h"

namespace {

// "エラー\nCValiableList::GetVal()"
constexpr const char kMsgReadFailed[] = "\x83\x47\x83\x89\x81\x5b\nCValiableList::GetVal()";
// "変数への代入でエラー"
constexpr const char kMsgWriteFailed[] =
    "\x95\xcf\x90\x94\x82\xd6\x82\xcc\x91\xe3\x93\xfc\x82\xc5\x83\x47\x83\x89\x81\x5b";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number n of a canonical decimal text ("0", or no leading zero) below limit, or -1.
int CanonicalIndex(std::string_view digits, int limit) {
    // Four digits at most keep n within 9999, so it cannot overflow. Each variable has one
    // spelling: "7" is accepted, "007" is not.
    if (digits.empty() || digits.size() > 4 || (digits.size() > 1 && digits[0] == '0')) return -1;
    int n = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return -1;
        n = n * 10 + (c - '0');
    }
    return n < limit ? n : -1;
}

// strnlen stops at the end of the buffer, even for a name that fills it without a terminator.
std::string_view NameOf(const CValiable& v) { return std::string_view(v.m_szName, strnlen(v.m_szName, sizeof v.m_szName)); }

}  // namespace

CValiableList::CValiableList() {
    m_aVal.reserve(kFixedVarCount);
    auto add = [&](char sigil, int count, INT32 bits) {
        for (int i = 0; i < count; ++i) {
            // The rest of the array is zeroed and to_chars may not touch the last byte, so the
            // name stays terminated although to_chars writes no terminator.
            char name[8] = {sigil};
            std::to_chars(name + 1, name + sizeof name - 1, i);
            m_aVal.emplace_back(name, bits, 1);
        }
    };
    // The order of these groups must agree with the base constants, because FindVal computes a
    // position as base plus number.
    add('#', kFlagCount, 1);
    add('@', kCounterCount, 4);
    add('$', kNumberCount, 16);
    for (int i = 0; i < kRegisterCount; ++i) {
        const char reg[2] = {static_cast<char>('A' + i), '\0'};
        m_aVal.emplace_back(reg, 16, 1);
    }
}

int CValiableList::FindVal(std::string_view name) const {
    if (name.empty()) return -1;
    const char first = name[0];
    if (first >= 'A' && first <= 'Z') return name.size() == 1 ? kRegisterBase + (first - 'A') : -1;
    int base = 0, count = 0;
    std::string_view digits = name.substr(1);
    switch (first) {
    case '#': base = kFlagBase; count = kFlagCount; break;
    case '@': base = kCounterBase; count = kCounterCount; break;
    case '$': base = kNumberBase; count = kNumberCount; break;
    default:
        if (!IsDigit(first)) return -1;
        base = kCounterBase;
        count = kCounterCount;
        digits = name;  // read as "@" + name
        break;
    }
    const int n = CanonicalIndex(digits, count);
    return n < 0 ? -1 : base + n;
}

int CValiableList::FindArray(std::string_view name) const {
    for (int i = 0; i < m_nArrays; ++i)
        if (NameOf(*m_apArray[static_cast<size_t>(i)]) == name) return i;
    return -1;
}

int CValiableList::DeclareArray(const char* name, INT32 count) {
    if (!name || !*name || std::strlen(name) > static_cast<size_t>(kMaxArrayNameLength)) return DECLARE_REFUSED;
    // Tested before the count, so declaring a known array again answers DECLARE_EXISTS even with a
    // count out of range.
    if (FindArray(name) >= 0) return DECLARE_EXISTS;
    if (count < 1 || count > kMaxArrayCount || m_nArrays >= kMaxArrays) return DECLARE_REFUSED;
    const INT32 bits = name[0] == '#' ? 1 : name[0] == '@' ? 4 : 16;
    m_apArray[static_cast<size_t>(m_nArrays++)] = std::make_unique<CValiable>(name, bits, count);
    return DECLARE_OK;
}

ArgFrame& CValiableList::PushArgFrame() {
    // At the limit the oldest frame makes room, so a push is never refused.
    if (m_lstArgFrames.size() >= static_cast<size_t>(kMaxArgFrames)) m_lstArgFrames.pop_front();
    return m_lstArgFrames.emplace_back();
}

CValiable* CValiableList::Resolve(std::string_view name, INT32& index, int depth) {
    index = 0;
    if (name.find(']') == std::string_view::npos) {
        const int pos = FindVal(name);
        return pos < 0 ? nullptr : &m_aVal[static_cast<size_t>(pos)];
    }
    // "name[index]": the index runs from the first "[" to the last character.
    const size_t open = name.find('[');
    if (open == std::string_view::npos) return nullptr;
    const int a = FindArray(name.substr(0, open));
    if (a < 0) return nullptr;
    const size_t first = open + 1;
    // For "$3[A]" the bracket is at 2 and the size is 5, so one character, "A", is taken. The size
    // test keeps the unsigned subtraction from wrapping when "[" is the last character.
    CString indexText(name.substr(first, name.size() > first ? name.size() - 1 - first : 0));
    SubstituteAt(indexText, depth + 1);
    // The index is not compared with the array's count here; callers rely on the result of Get or
    // Set.
    index = ParseDecimal(indexText.str());
    return m_apArray[static_cast<size_t>(a)].get();
}

INT32 CValiableList::GetVal(const char* name) {
    INT32 index = 0, value = 0;
    // A null name becomes "", which FindVal rejects, so it ends in Fail like an unknown name.
    CValiable* v = Resolve(name ? name : "", index, 0);
    if (!v || v->Get(value, index) != 0) {
        Fail(Access::read);
        return 0;
    }
    return value;
}

void CValiableList::SetVal(const char* name, INT32 value) {
    INT32 index = 0;
    CValiable* v = Resolve(name ? name : "", index, 0);
    if (!v || v->Set(value, index) != 0) Fail(Access::write);
}

INT32 CValiableList::Evaluate(const char* text) {
    CExpression expression(text);
    Substitute(expression.m_strText);
    return expression.Evaluate();
}

void CValiableList::Fail(Access access) {
    AfxMessageBox(access == Access::read ? kMsgReadFailed : kMsgWriteFailed, MB_OK | MB_ICONERROR);
    if (m_fnFailureHook) m_fnFailureHook();
    // An exit hook that returns lets the caller go on, and GetVal then yields 0. Without a hook,
    // _Exit ends the process at once, running no destructors or atexit handlers.
    if (m_fnExit)
        m_fnExit(3);
    else
        std::_Exit(3);
}
