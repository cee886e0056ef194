/*
 * Converts scripts between an editable UTF-8 text and the binary .acd image, in both directions.
 * Assembling cuts the text into lines, walks each with a LineParser and gathers opcode and
 * Shift-JIS arguments into CScriptLine records, which WriteAcdImage turns into bytes.
 * Disassembling goes back through the same records, from a checked header and an unscrambled copy
 * of the body to printed lines. The escape reader and the quoting writer form a pair: a change to
 * one needs the matching change in the other, or printed text no longer assembles to the same
 * bytes. A separate scan looks for single-byte characters in message texts.
 */
#include "script/AcdText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/core/Encoding.h"
#include "script/AcdFormat.h"
#include "script/Opcodes.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The letters of the message escapes ("\\n" is the message's new line, not a line-feed byte).
bool IsMessageEscapeLetter(char c) {
    switch (c) {
        case 'b': case 'c': case 'd': case 'e': case 'n': case 's': case 'u': case 'w': case '$': return true;
        default: return false;
    }
}

// Gives -1 for any other character, so that callers can tell a bad digit from the digit 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Appends a UTF-8 run as Shift-JIS; characters without a Shift-JIS form are an error, not "?".
bool AppendCp932(std::string_view utf8, std::string& out, std::string& error) {
    std::string converted;
    if (!Utf8ToShiftJis(utf8, converted)) {
        error = "text with no Shift-JIS form (write the bytes as \\xHH)";
        return false;
    }
    // Reached only when the whole run has converted, so a failing run adds nothing to out.
    out += converted;
    return true;
}

// One text line of the source, taken apart token by token.
class LineParser {
public:
    explicit LineParser(std::string_view s) : m_s(s) {}

    // Skips blanks; true when nothing but a comment is left.
    bool AtEnd() {
        while (m_nPos < m_s.size() && IsBlank(m_s[m_nPos])) ++m_nPos;
        // A semicolon opens a comment only here, where a token could start. Inside a word, as in
        // X;Y, Word() takes it as an ordinary character.
        return m_nPos >= m_s.size() || m_s[m_nPos] == ';';
    }
    bool Peek(char c) const { return m_nPos < m_s.size() && m_s[m_nPos] == c; }
    bool PeekPrefix(std::string_view p) const { return m_s.substr(m_nPos).starts_with(p); }
    void Skip(size_t n) { m_nPos += n; }

    // Characters up to the next blank.
    std::string_view Word() {
        const size_t start = m_nPos;
        while (m_nPos < m_s.size() && !IsBlank(m_s[m_nPos])) ++m_nPos;
        return m_s.substr(start, m_nPos - start);
    }

    // A token or a quoted text, converted to Shift-JIS.
    bool Value(std::string& out, std::string& error) {
        if (Peek('"')) return Quoted(out, error);
        // Escapes are read in quoted texts only; a backslash in a bare token is kept as it stands.
        const std::string_view word = Word();
        if (word.empty()) {
            error = "missing value (write \"\" for an empty one)";
            return false;
        }
        if (word.find('"') != std::string_view::npos) {
            error = "quote inside a token";
            return false;
        }
        return AppendCp932(word, out, error);
    }

private:
    bool Quoted(std::string& out, std::string& error) {
        ++m_nPos;
        size_t runStart = m_nPos;
        // The text is converted in runs between escapes, so that bytes from \xHH go straight to
        // out and not through the UTF-8 conversion. The run is flushed before its escape is read,
        // which keeps the order, and runStart then moves past the escape so that its characters
        // are not converted a second time.
        auto flush = [&](size_t end) { return AppendCp932(m_s.substr(runStart, end - runStart), out, error); };
        while (m_nPos < m_s.size()) {
            const char c = m_s[m_nPos];
            if (c == '"') {
                if (!flush(m_nPos)) return false;
                ++m_nPos;
                if (m_nPos < m_s.size() && !IsBlank(m_s[m_nPos])) {
                    error = "blank expected after the closing quote";
                    return false;
                }
                return true;
            }
            if (c != '\\') {
                ++m_nPos;
                continue;
            }
            if (!flush(m_nPos) || !Escape(out, error)) return false;
            runStart = m_nPos;
        }
        error = "unterminated text";
        return false;
    }

    // At a backslash: appends the escaped bytes and moves past the escape. A message escape
    // stays in the text as the backslash and its letter.
    bool Escape(std::string& out, std::string& error) {
        // A backslash at the very end gives '\0', which matches no case below. The position, by
        // then beyond the text, ends in the error and is not read from again.
        const char e = m_nPos + 1 < m_s.size() ? m_s[m_nPos + 1] : '\0';
        m_nPos += 2;
        if (IsMessageEscapeLetter(e)) {
            out += '\\';
            out += e;
            return true;
        }
        switch (e) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case 'x': {
                // Exactly two digits are taken: \x0a1 is the byte 0x0A followed by the character
                // 1. A short or non-hex pair falls out to the error below.
                const int hi = m_nPos < m_s.size() ? HexDigit(m_s[m_nPos]) : -1;
                const int lo = m_nPos + 1 < m_s.size() ? HexDigit(m_s[m_nPos + 1]) : -1;
                if (hi < 0 || lo < 0) break;
                out += static_cast<char>(hi * 16 + lo);
                m_nPos += 2;
                return true;
            }
            default: break;
        }
        error = "unknown escape (use \\\" \\\\ \\xHH or a message escape \\b \\c \\d \\e \\n \\s \\u \\w \\$)";
        return false;
    }

    // A view into the caller's text, which must outlive the parser.
    std::string_view m_s;
    size_t m_nPos = 0;
};

template <typename T>
bool ParseNumber(std::string_view s, T& value) {
    // An empty text or a value out of range shows in ec. The comparison with the end rejects a
    // number with something behind it, such as 12a.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseOpcode(std::string_view word, BYTE& opcode, std::string& error) {
    if (word == "{") { opcode = OP_BLOCK_OPEN; return true; }
    if (word == "}") { opcode = OP_BLOCK_CLOSE; return true; }
    int number = 0;
    // A word with a leading digit is a number or an error and is not tried as a name. The digit
    // also rules out a minus sign, so only the upper bound needs a test.
    if (!word.empty() && word[0] >= '0' && word[0] <= '9') {
        if (!ParseNumber(word, number) || number > 255) {
            error = "opcode number must be 0 to 255";
            return false;
        }
        opcode = static_cast<BYTE>(number);
        return true;
    }
    // The name table is in lower case, so MES and mes give the same opcode.
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (auto op = OpcodeFromName(lower)) {
        opcode = *op;
        return true;
    }
    error = "unknown command \"" + std::string(word) + "\"";
    return false;
}

// Parses one text line; false with an error. hasLine is false for blank and comment lines.
bool ParseLine(std::string_view text, int nTextLine, CScriptLine& line, bool& hasLine, std::string& error) {
    LineParser in(text);
    hasLine = !in.AtEnd();
    if (!hasLine) return true;
    line = CScriptLine();
    // The default is the text line itself. An "@" replaces it for this one line; the next line
    // starts from its own text line again.
    line.m_nSrcLine = nTextLine;
    if (in.Peek('@')) {
        in.Skip(1);
        // Word() stops at once at a blank, so the number must touch the "@": "@ 12" is an error.
        if (!ParseNumber(in.Word(), line.m_nSrcLine)) {
            error = "@ must be followed by a source line number";
            return false;
        }
        if (in.AtEnd()) {
            error = "command expected after the source line number";
            return false;
        }
    }
    // The command is a whole word, so a brace needs a blank behind it: "{mes" is looked up as a
    // name, not as a block line.
    if (!ParseOpcode(in.Word(), line.m_nOpcode, error)) return false;
    while (!in.AtEnd()) {
        // A leading quote means a string and a bare token an expression, unless a prefix decides:
        // B:"X == 3" is stored as an expression in spite of its quote.
        bool isString = in.Peek('"');
        if (in.PeekPrefix("A:") || in.PeekPrefix("B:")) {
            isString = in.Peek('A');
            in.Skip(2);
        }
        // Strings and expressions are numbered separately, so they may be mixed freely on a line:
        // 30 "a" 40 fills B0, A0 and B1. The limit is tested before the count serves as an index.
        BYTE& count = isString ? line.m_nArgCount : line.m_nExprCount;
        if (count >= kMaxScriptArgs) {
            error = std::string("more than 20 ") + (isString ? "string" : "expression") + " arguments";
            return false;
        }
        std::string value;
        if (!in.Value(value, error)) return false;
        (isString ? line.m_astrArg : line.m_astrExpr).Set(count++, CString(std::move(value)));
    }
    return true;
}

// The UTF-8 form of Shift-JIS bytes when converting back gives exactly the same bytes.
bool ConvertsBack(std::string_view cp932, std::string& utf8) {
    utf8 = Cp932ToUtf8(cp932);
    // Both tests are needed. The three bytes are U+FFFD, the mark for undecodable input; the
    // comparison catches bytes that decode to a character which Shift-JIS encodes as a different
    // pair.
    return utf8.find("\xEF\xBF\xBD") == std::string::npos && Utf8ToCp932(utf8) == cp932;
}

void AppendHexEscapes(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and index kHex before its
        // start.
        const auto b = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
}

// Length of the Shift-JIS character at i: two bytes for a lead byte with a byte after it.
size_t CharLength(std::string_view s, size_t i) {
    return IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Shift-JIS bytes as a quoted text that assembles back to the same bytes.
void AppendQuoted(std::string& out, std::string_view s) {
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\':
                    // Before a message escape letter one backslash reads back as itself.
                    out += i + 1 < s.size() && IsMessageEscapeLetter(s[i + 1]) ? "\\" : "\\\\";
                    break;
                default:
                    // Control bytes must not appear raw: a line feed would end the text line in
                    // the middle of the quoted text.
                    if (c < 0x20 || c == 0x7F) AppendHexEscapes(out, s.substr(i, 1));
                    else out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // A run of non-ASCII characters converts in one go; only a run that does not convert
        // back is looked at character by character.
        size_t end = i;
        while (end < s.size() && static_cast<unsigned char>(s[end]) >= 0x80) end += CharLength(s, end);
        std::string utf8;
        if (ConvertsBack(s.substr(i, end - i), utf8)) {
            out += utf8;
        } else {
            for (size_t k = i; k < end;) {
                const size_t n = CharLength(s, k);
                if (ConvertsBack(s.substr(k, n), utf8)) out += utf8;
                else AppendHexEscapes(out, s.substr(k, n));
                k += n;
            }
        }
        // The run was measured in whole characters, so a trail byte below 0x80 has gone with its
        // lead byte. In 0x83 0x5C the second byte is therefore not mistaken for a backslash.
        i = end;
    }
    out += '"';
}

// An expression that reads back as a plain token.
bool IsPlainToken(std::string_view s) {
    // These would be read as something else: an empty token as a missing value, a leading
    // semicolon as a comment, and A: or B: as a prefix that is cut off.
    if (s.empty() || s[0] == ';' || s.starts_with("A:") || s.starts_with("B:")) return false;
    // Bytes from 0x80 up fail here whether char is signed (below 0x20) or unsigned (above 0x7F),
    // so such expressions are written quoted.
    return std::all_of(s.begin(), s.end(), [](char c) { return c > 0x20 && c < 0x7F && c != '"'; });
}

}  // namespace

bool Utf8ToShiftJis(std::string_view utf8, std::string& out) {
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.assign(utf8);
        return true;
    }
    // The converter writes "?" for what it cannot convert.
    out = Utf8ToCp932(utf8);
    // Counting allows for question marks already in the input: a text with one "?" and one
    // unconvertible character comes back with two, and 1 against 2 reports the failure.
    return std::count(out.begin(), out.end(), '?') == std::count(utf8.begin(), utf8.end(), '?');
}

bool AssembleAcdText(std::string_view utf8, std::vector<CScriptLine>& lines, AcdTextError& error) {
    lines.clear();
    error = AcdTextError{};
    // A byte order mark left in place would become part of the first command's word.
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    int nTextLine = 0;
    while (!utf8.empty()) {
        ++nTextLine;
        const size_t eol = utf8.find('\n');
        std::string_view text = utf8.substr(0, eol);
        // A last line without a line feed takes all that remains; after a final line feed nothing
        // remains, and no extra line is counted.
        utf8.remove_prefix(eol == std::string_view::npos ? utf8.size() : eol + 1);
        // The parser does not count a carriage return as a blank, so it would stick to the last
        // token.
        if (text.ends_with('\r')) text.remove_suffix(1);

        CScriptLine line;
        bool hasLine = false;
        if (!ParseLine(text, nTextLine, line, hasLine, error.strMessage)) {
            error.nLine = nTextLine;
            return false;
        }
        if (!hasLine) continue;
        line.m_nIndex = static_cast<int>(lines.size());
        lines.push_back(std::move(line));
    }
    return true;
}

bool AssembleAcd(std::string_view utf8, std::vector<BYTE>& image, AcdTextError& error) {
    std::vector<CScriptLine> lines;
    // On failure the caller's image is left as it was.
    if (!AssembleAcdText(utf8, lines, error)) return false;
    image = WriteAcdImage(lines);
    return true;
}

std::vector<BYTE> AssembleAcdOrThrow(std::string_view utf8) {
    std::vector<BYTE> image;
    AcdTextError error;
    if (!AssembleAcd(utf8, image, error))
        throw AcdTextException("line " + std::to_string(error.nLine) + ": " + error.strMessage);
    return image;
}

namespace {

// The byte length of the message escape at text[i] (a backslash), 0 when none begins there.
size_t MessageEscapeLength(std::string_view text, size_t i) {
    if (i + 1 >= text.size()) return 0;
    switch (text[i + 1]) {
        case 'c': case 'e': case 'n': case 's': case 'u': return 2;
        case 'b': case 'w': case '$': {
            // These escapes carry an argument that ends at ">": for \b<12> at i = 0 the ">" is at
            // 5 and the length is 6. Without a ">" the escape takes the rest of the text.
            const size_t close = text.find('>', i + 2);
            return close == std::string_view::npos ? text.size() - i : close + 1 - i;
        }
        default: return 0;
    }
}

}  // namespace

std::vector<AcdMessageWarning> FindSingleByteInMessages(const std::vector<CScriptLine>& lines) {
    std::vector<AcdMessageWarning> warnings;
    for (const CScriptLine& line : lines) {
        if (line.m_nOpcode != OP_MES || line.m_nArgCount < 1) continue;
        const std::string_view text = line.m_astrArg[0].str();
        for (size_t i = 0; i < text.size();) {
            const BYTE b = static_cast<BYTE>(text[i]);
            // The lead byte test must come first: a trail byte can be 0x5C and would otherwise
            // look like the start of an escape.
            if (IsDBCSLeadByte(b) && i + 1 < text.size()) {
                i += 2;
                continue;
            }
            const size_t escape = b == '\\' ? MessageEscapeLength(text, i) : 0;
            if (escape) {
                i += escape;
                continue;
            }
            if (b == '\'') {
                ++i;
                continue;
            }
            std::string quoted;
            AppendQuoted(quoted, text.substr(i, 1));
            // Drops the quotes that AppendQuoted puts around the character.
            warnings.push_back(AcdMessageWarning{line.m_nSrcLine, quoted.substr(1, quoted.size() - 2)});
            break;
        }
    }
    return warnings;
}

std::string DisassembleAcdLines(const std::vector<CScriptLine>& lines) {
    // A small gap in the source line numbers comes back as blank lines, a larger one or a step
    // back as "@<n>".
    constexpr std::int64_t kMaxBlankLines = 8;
    std::string out;
    int depth = 0;
    std::int64_t textLine = 1;
    for (const CScriptLine& line : lines) {
        const std::int64_t gap = static_cast<std::int64_t>(line.m_nSrcLine) - textLine;
        if (gap > 0 && gap <= kMaxBlankLines) {
            out.append(static_cast<size_t>(gap), '\n');
            textLine += gap;
        }
        // A closing brace steps back before its own indent is written, an opening one indents only
        // what follows. The test keeps depth from going negative on an unmatched closing brace.
        if (line.m_nOpcode == OP_BLOCK_CLOSE && depth > 0) --depth;
        out.append(static_cast<size_t>(depth) * 4, ' ');
        if (line.m_nSrcLine != textLine) out += "@" + std::to_string(line.m_nSrcLine) + " ";
        ++textLine;
        if (line.m_nOpcode == OP_BLOCK_OPEN) out += '{';
        else if (line.m_nOpcode == OP_BLOCK_CLOSE) out += '}';
        else if (const char* name = OpcodeName(line.m_nOpcode)) out += name;
        else out += std::to_string(line.m_nOpcode);
        if (line.m_nOpcode == OP_BLOCK_OPEN) ++depth;

        // Strings come first, then expressions; the order between the two kinds is not stored in
        // the line. The count is a BYTE and can exceed the array, hence the second bound.
        for (int k = 0; k < line.m_nArgCount && k < kMaxScriptArgs; ++k) {
            out += ' ';
            AppendQuoted(out, line.m_astrArg[k].str());
        }
        for (int k = 0; k < line.m_nExprCount && k < kMaxScriptArgs; ++k) {
            const std::string& expr = line.m_astrExpr[k].str();
            out += ' ';
            if (IsPlainToken(expr)) {
                out += expr;
            } else {
                // Without the prefix a quoted expression would read back as a string argument.
                out += "B:";
                AppendQuoted(out, expr);
            }
        }
        out += '\n';
    }
    return out;
}

bool DisassembleAcd(const std::vector<BYTE>& image, std::string& text, std::string& error) {
    // The size is tested first, which also keeps the iterator arithmetic below within the image.
    if (image.size() < static_cast<size_t>(kAcdHeaderSize) || !HasAcdMagic(image.data(), image.size())) {
        error = "not a script file (no \"ACD\" magic)";
        return false;
    }
    // The scrambling works in place and the image is const, so it runs on a copy.
    std::vector<BYTE> body(image.begin() + kAcdHeaderSize, image.end());
    ScrambleAcdBody(body.data(), body.size());
    std::vector<CScriptLine> lines;
    int nRead = 0;
    if (!ReadAcdBody(body.data(), body.size(), lines, nRead)) {
        error = "malformed script body after " + std::to_string(nRead) + " complete lines";
        return false;
    }
    text = DisassembleAcdLines(lines);
    return true;
}
