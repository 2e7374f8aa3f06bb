/*
 * Parses JSON text into a tree and checks the values taken from it, reporting trouble as a
 * ContentError with line and column. ParseInto does the parsing: a scan of the nesting depth, then
 * the library's event parser feeding DomBuilder. The tree holds no positions, so the reader keeps
 * the text, and a failing check walks it again along a JSON pointer to find where the value
 * starts. That walk uses a small scanner of its own, which checks no syntax and builds no values,
 * so finding a position costs time only once there is an error to report.
 */
#include "platform/core/ContentReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace velkor {

using Json = ContentReader::Json;

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Moves `p` past white space and, when allowed, comments.
void SkipSpace(std::string_view t, size_t& p, bool comments = true) {
    // Loops because white space and comments can alternate; `p` ends on the first character that
    // is neither, or at the end of the text.
    while (p < t.size()) {
        if (IsSpace(t[p])) {
            ++p;
        } else if (comments && t[p] == '/' && p + 1 < t.size() && t[p + 1] == '/') {
            while (p < t.size() && t[p] != '\n') ++p;
        } else if (comments && t[p] == '/' && p + 1 < t.size() && t[p + 1] == '*') {
            size_t end = t.find("*/", p + 2);
            p = end == std::string_view::npos ? t.size() : end + 2;
        } else {
            return;
        }
    }
}

// Appends a code point as one to four bytes: the high bits of the first byte tell the length, and
// each further byte carries six bits. U+00E9 takes the second branch: 0xC0 | 3 gives 0xC3, then
// 0x80 | 0x29 gives 0xA9.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads four hex digits at `p`; -1 when they are not there.
long Hex4(std::string_view t, size_t p) {
    if (p + 4 > t.size()) return -1;
    long v = 0;
    for (size_t i = p; i < p + 4; ++i) {
        char c = t[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return -1;
        // "00e9" runs through 0, 0 and 14 to 14 * 16 + 9 = 233.
        v = v * 16 + d;
    }
    return v;
}

// Reads the string starting at `p` (a quote), decoding escapes, and moves past it.
std::string ReadString(std::string_view t, size_t& p) {
    std::string out;
    // Without a quote at `p` nothing is read and `p` stays where it is.
    if (p >= t.size() || t[p] != '"') return out;
    ++p;
    while (p < t.size() && t[p] != '"') {
        // A backslash as the very last character has no escape behind it and is copied like any
        // other.
        if (t[p] != '\\' || p + 1 >= t.size()) {
            out += t[p++];
            continue;
        }
        char e = t[p + 1];
        // Steps over the backslash and the letter together, so an escaped quote cannot end the
        // loop as a closing one.
        p += 2;
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                long cp = Hex4(t, p);
                // Without four hex digits the escape adds nothing, and the characters behind the
                // `u` are read as ordinary text.
                if (cp < 0) break;
                p += 4;
                if (cp >= 0xD800 && cp < 0xDC00 && p + 1 < t.size() && t[p] == '\\' && t[p + 1] == 'u') {
                    long low = Hex4(t, p + 2);
                    if (low >= 0xDC00 && low < 0xE000) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        p += 6;
                    }
                }
                AppendUtf8(out, static_cast<unsigned>(cp));
                break;
            }
            default:
                // Covers the escapes that stand for themselves: the quote, the backslash and the
                // slash.
                out += e;
                break;
        }
    }
    // Steps over the closing quote; an unclosed string has already ended at the end of the text.
    if (p < t.size()) ++p;
    return out;
}

// Moves past the value at `p` without building it. Containers are matched by counting brackets, so
// this never recurses however deep the text goes.
void SkipValue(std::string_view t, size_t& p) {
    SkipSpace(t, p);
    if (p >= t.size()) return;
    if (t[p] == '"') {
        ReadString(t, p);
        return;
    }
    // Both bracket kinds share one counter, which is enough for text whose brackets match.
    // Scalars, commas and colons inside are passed one character at a time.
    if (t[p] == '{' || t[p] == '[') {
        long depth = 0;
        while (p < t.size()) {
            SkipSpace(t, p);
            if (p >= t.size()) return;
            char c = t[p];
            // Strings are read whole, so a bracket inside one does not change the depth.
            if (c == '"') {
                ReadString(t, p);
                continue;
            }
            // Moves on before counting, so that on return `p` stands just behind the closing
            // bracket.
            ++p;
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return;
        }
        return;
    }
    while (p < t.size() && std::string_view(",]}:/ \t\r\n").find(t[p]) == std::string_view::npos) ++p;
}

// Moves `p` from the start of a container to the start of member `part` (object) or element `part`
// (array); false when there is none.
bool Enter(std::string_view t, size_t& p, const std::string& part) {
    // `p` moves even when the answer is false, so a caller that needs the old place has to save
    // it.
    SkipSpace(t, p);
    if (p >= t.size()) return false;
    if (t[p] == '{') {
        ++p;
        for (;;) {
            SkipSpace(t, p);
            if (p >= t.size() || t[p] == '}') return false;
            if (t[p] == ',') {
                ++p;
                continue;
            }
            if (t[p] != '"') return false;
            std::string key = ReadString(t, p);
            SkipSpace(t, p);
            if (p < t.size() && t[p] == ':') ++p;
            SkipSpace(t, p);
            // `p` is already past the colon, so errors point at the member's value and not at its
            // key.
            if (key == part) return true;
            SkipValue(t, p);
        }
    }
    if (t[p] == '[') {
        // Eighteen digits stay below 2^63, so `want` cannot overflow a 64-bit size_t.
        if (part.empty() || part.size() > 18) return false;
        size_t want = 0;
        for (char ch : part) {
            if (ch < '0' || ch > '9') return false;
            want = want * 10 + static_cast<size_t>(ch - '0');
        }
        ++p;
        for (size_t index = 0;; ++index) {
            SkipSpace(t, p);
            if (p < t.size() && t[p] == ',') {
                ++p;
                SkipSpace(t, p);
            }
            if (p >= t.size() || t[p] == ']') return false;
            // In [5, 6, 7] the part "2" skips the 5 and the 6 and stops at the start of the 7. An
            // index past the end meets the closing bracket above first.
            if (index == want) return true;
            SkipValue(t, p);
        }
    }
    return false;
}

// Splits a JSON pointer at its slashes and decodes `~1` to a slash and `~0` to a tilde: "/a~1b/0"
// gives "a/b" and "0". Each escape is consumed in one step, so `~01` becomes `~1` and is not
// decoded twice. An empty pointer has no parts and means the whole document.
std::vector<std::string> SplitPointer(std::string_view pointer) {
    std::vector<std::string> parts;
    if (pointer.empty()) return parts;
    size_t i = pointer.front() == '/' ? 1 : 0;
    std::string cur;
    // Runs one step past the last character, so the final part is stored as well; "/" therefore
    // gives one empty part.
    for (; i <= pointer.size(); ++i) {
        if (i == pointer.size() || pointer[i] == '/') {
            parts.push_back(cur);
            cur.clear();
        } else if (pointer[i] == '~' && i + 1 < pointer.size()) {
            cur += pointer[i + 1] == '1' ? '/' : '~';
            ++i;
        } else {
            cur += pointer[i];
        }
    }
    return parts;
}

// The offset of the first bracket that opens more than kMaxDepth levels, if any. Strings and
// comments are skipped so that brackets inside them do not count; the parser reports the syntax.
std::optional<size_t> TooDeep(std::string_view t, bool comments) {
    int depth = 0;
    size_t p = 0;
    while (p < t.size()) {
        SkipSpace(t, p, comments);
        if (p >= t.size()) break;
        const char c = t[p];
        if (c == '"') {
            ReadString(t, p);
            continue;
        }
        if (c == '[' || c == '{') {
            // Exactly kMaxDepth levels pass; the bracket that opens one more is the place
            // reported.
            if (++depth > ContentReader::kMaxDepth) return p;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Guarded by `depth > 0`, so stray closing brackets cannot push the count below zero
            // and make room for deeper nesting later.
            --depth;
        }
        ++p;
    }
    return std::nullopt;
}

// Builds the document like nlohmann's own parser, but keeps where and why the parse stopped instead
// of throwing (its exceptions carry no position for an overflowing number).
class DomBuilder {
   public:
    // The `false` turns off exceptions in the library's own error handler; syntax errors end in
    // parse_error below and are not passed on to `dom_`.
    explicit DomBuilder(Json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        failed = true;
        // `position` counts the characters read, the bad one included; an overflowing number is
        // reported after its last digit, so point at its first.
        offset = position > 0 ? position - 1 : 0;
        // 406 is the library's id for a number out of range. In [1e999] the position is 6 and the
        // token is 5 long, so the offset becomes 1, where the number starts.
        if (ex.id == 406 && token.size() <= position) offset = position - token.size();
        reason = ex.what();
        // Drop the library's "[json.exception.parse_error.101] parse error at line 1, column 2: ".
        if (size_t close = reason.find("] ");
            reason.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            reason = reason.substr(close + 2);
        if (reason.rfind("parse error", 0) == 0)
            if (size_t colon = reason.find(": "); colon != std::string::npos)
                reason = reason.substr(colon + 2);
        // Returning false makes the library's parser stop at this first error.
        return false;
    }

    bool failed = false;
    size_t offset = 0;
    std::string reason;

   private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
};

// `offset` and `reason` have a meaning only while `ok` is false; the offset counts bytes from the
// start of the text.
struct ParseOutcome {
    bool ok = false;
    size_t offset = 0;
    std::string reason;
};

ParseOutcome ParseInto(std::string_view text, bool comments, Json& out) {
    ParseOutcome r;
    // Runs on the bare text before anything is built, so a document nested too deep leaves `out`
    // untouched.
    if (std::optional<size_t> deep = TooDeep(text, comments)) {
        r.offset = *deep;
        r.reason = "bad JSON: nested deeper than " + std::to_string(ContentReader::kMaxDepth) + " levels";
        return r;
    }
    DomBuilder sax(out);
    try {
        // The `true` asks for strict parsing: anything but white space (or allowed comments)
        // behind the first value is an error.
        Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true, comments);
    } catch (const Json::exception& e) {
        // The builder does not throw; this is a last guard so that no library exception gets out.
        sax.failed = true;
        sax.reason = e.what();
    }
    if (sax.failed) {
        // A parse that stops halfway can leave a partly built tree, so `out` goes back to null.
        out = Json();
        r.offset = std::min(sax.offset, text.size());
        r.reason = "bad JSON: " + sax.reason;
        return r;
    }
    r.ok = true;
    return r;
}

std::string Joined(std::string_view what, const std::string& rest) {
    return what.empty() ? rest : std::string(what) + ": " + rest;
}

}  // namespace

ContentReader ContentReader::Parse(std::string_view text, std::string file) {
    ContentReader r;
    // The reader owns a copy, because Locate scans the text again long after the caller's view may
    // be gone.
    r.text_ = std::string(text);
    r.file_ = std::move(file);
    ParseOutcome o = ParseInto(r.text_, true, r.root_);
    if (!o.ok) {
        TextPosition p = PositionOf(r.text_, o.offset);
        throw ContentError(r.file_, p.line, p.column, o.reason);
    }
    return r;
}

// For a value standing on its own: comments are refused, and bad text gives an empty optional
// instead of a ContentError. `reason` may be null when the caller does not want to know why.
std::optional<Json> ContentReader::ParseValue(std::string_view text, std::string* reason) {
    Json out;
    ParseOutcome o = ParseInto(text, false, out);
    if (!o.ok) {
        if (reason) {
            TextPosition p = PositionOf(text, o.offset);
            *reason = o.reason + " (column " + std::to_string(p.column) + ")";
        }
        return std::nullopt;
    }
    return out;
}

// Columns count bytes, so a two-byte UTF-8 character moves the column by two. In "ab\ncd" offset 4
// is column 2 of the second line. An offset past the end gives the place behind the last
// character.
TextPosition ContentReader::PositionOf(std::string_view text, size_t offset) {
    TextPosition pos;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++pos.line;
            pos.column = 1;
        } else {
            ++pos.column;
        }
    }
    return pos;
}

TextPosition ContentReader::Locate(std::string_view text, std::string_view pointer) {
    size_t p = 0;
    SkipSpace(text, p);
    // Start of the deepest value reached so far. When a part of the pointer does not exist, the
    // position stays at its nearest existing ancestor: "/a/b" without a `b` points at the value of
    // `a`, which is how an absent member gets a useful place.
    size_t best = p;
    for (const std::string& part : SplitPointer(pointer)) {
        size_t save = p;
        if (!Enter(text, p, part)) {
            p = save;
            break;
        }
        best = p;
    }
    return PositionOf(text, best);
}

TextPosition ContentReader::Locate(std::string_view pointer) const {
    return Locate(text_, pointer);
}

// Returns the error without throwing it, leaving that to the caller.
ContentError ContentReader::ErrorAt(std::string_view pointer, std::string reason, std::string path) const {
    TextPosition p = Locate(pointer);
    return ContentError(file_, p.line, p.column, std::move(reason), std::move(path));
}

// Does not return. The checks below rely on this: what follows a call to Fail runs only for values
// that passed.
void ContentReader::Fail(std::string_view pointer, std::string reason) const {
    throw ErrorAt(pointer, std::move(reason));
}

// The reverse of SplitPointer: key "a/b" under "/x" gives "/x/a~1b". Unescaped, the slash would
// split the key into two parts and Locate would miss the member.
std::string ContentReader::Child(std::string_view pointer, std::string_view key) {
    std::string out(pointer);
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string ContentReader::Child(std::string_view pointer, size_t index) {
    return std::string(pointer) + "/" + std::to_string(index);
}

// A member whose value is JSON null still gives a valid pointer; nullptr means that the key is
// absent or that `object` is no object.
const Json* ContentReader::Member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Hands back `v` itself, so the result lives as long as the caller's value.
const Json& ContentReader::Object(const Json& v, std::string_view pointer, std::string_view what) const {
    if (!v.is_object()) Fail(pointer, Joined(what, "expected an object, got " + Show(v)));
    return v;
}

const Json& ContentReader::Array(const Json& v, std::string_view pointer, std::string_view what) const {
    if (!v.is_array()) Fail(pointer, Joined(what, "expected a list, got " + Show(v)));
    return v;
}

const std::string& ContentReader::String(const Json& v, std::string_view pointer,
                                         std::string_view what) const {
    if (!v.is_string()) Fail(pointer, Joined(what, "expected a string, got " + Show(v)));
    return v.get_ref<const std::string&>();
}

bool ContentReader::Bool(const Json& v, std::string_view pointer, std::string_view what) const {
    if (!v.is_boolean()) Fail(pointer, Joined(what, "expected true or false, got " + Show(v)));
    return v.get<bool>();
}

float ContentReader::Float(const Json& v, std::string_view pointer, std::string_view what) const {
    if (!v.is_number()) Fail(pointer, Joined(what, "expected a number, got " + Show(v)));
    // The type is settled above, so an empty result here is about the size of the number.
    std::optional<float> f = ToFloat(v);
    if (!f) Fail(pointer, Joined(what, Show(v) + " is too large for a float"));
    return *f;
}

long long ContentReader::Integer(const Json& v, std::string_view pointer, std::string_view what, long long lo,
                                 long long hi) const {
    std::optional<long long> i = ToInteger(v, lo, hi);
    // ToInteger decides and IntegerProblem words the refusal, so the two have to change together.
    if (!i) Fail(pointer, Joined(what, IntegerProblem(v, lo, hi)));
    return *i;
}

// Takes a whole number between `lo` and `hi`, both included, however it was written: 3, 3.0 and
// 3e0 all give 3, while 3.5 gives nothing. Each of the library's number kinds is compared in its
// own type before any cast.
std::optional<long long> ContentReader::ToInteger(const Json& v, long long lo, long long hi) {
    // is_number_integer is true for unsigned values as well, and the parser stores literals
    // without a minus sign as unsigned, so those go to the next branch.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        const long long i = v.get<long long>();
        if (i < lo || i > hi) return std::nullopt;
        return i;
    }
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        // `hi < 0` is tested first because a negative `hi` would turn into a huge unsigned number.
        // Checking `u` before the cast keeps 18446744073709551615 from wrapping to -1.
        if (hi < 0 || u > static_cast<unsigned long long>(hi)) return std::nullopt;
        const auto i = static_cast<long long>(u);
        if (i < lo) return std::nullopt;
        return i;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Compared as doubles before any cast: a cast of a double out of range is undefined.
        if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return std::nullopt;
        // 2^63 itself passes the comparison above when hi is LLONG_MAX (it rounds up); keep it out.
        if (d >= 9223372036854775807.0 || d < -9223372036854775807.0) return std::nullopt;
        const auto i = static_cast<long long>(d);
        // The bounds were rounded when compared as doubles, so they are checked again exactly.
        // With hi = 9007199254740995 the rounded bound is 9007199254740996, and that value passes
        // above but is refused here.
        if (i < lo || i > hi) return std::nullopt;
        return i;
    }
    return std::nullopt;
}

std::optional<float> ContentReader::ToFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // Checked before the cast, since casting a double outside float's range is undefined.
    // Precision can still go: 16777217 becomes 16777216.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return std::nullopt;
    return static_cast<float>(d);
}

// Expects a value that ToInteger has refused, as it does not test the range itself. With 0..255,
// 3.5 is "expected a whole number" and 300 is "out of range (0..255)".
std::string ContentReader::IntegerProblem(const Json& v, long long lo, long long hi) {
    if (!v.is_number()) return "expected a whole number, got " + Show(v);
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d != std::floor(d)) return "expected a whole number, got " + Show(v);
    }
    return Show(v) + " is out of range (" + std::to_string(lo) + ".." + std::to_string(hi) + ")";
}

std::string ContentReader::Show(const Json& v) {
    // -1 keeps the dump on one line, and `replace` substitutes invalid UTF-8, which would
    // otherwise throw while an error message is being built.
    std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr size_t kMax = 80;
    if (s.size() > kMax) s = s.substr(0, kMax) + "...";
    return s;
}

}  // namespace velkor
