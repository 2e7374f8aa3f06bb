/*
 * Turns a JSON pointer into a line and column by walking the raw text, without building a tree.
 * Find splits the pointer into parts and lets one Scanner step into them in turn. The scanner's
 * offset carries the state, so each step starts where the last one stopped. The deepest offset
 * reached is then converted by counting line breaks.
 */
#include "platform/core/JsonLocator.h"

#include <vector>

namespace velkor {

namespace {

// An empty pointer has no parts and so means the root; the leading slash is optional. "~1" becomes
// "/" and "~0" becomes "~", so "/a~1b/2" gives "a/b" and "2".
std::vector<std::string> SplitPointer(std::string_view pointer) {
    std::vector<std::string> parts;
    if (pointer.empty()) return parts;
    size_t i = pointer.front() == '/' ? 1 : 0;
    std::string cur;
    // The bound includes the end itself, so the last part is pushed although no slash follows it.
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

// A scanner that walks values without building them.
struct Scanner {
    std::string_view t;
    size_t p = 0;

    void SkipSpace() {
        while (p < t.size()) {
            char c = t[p];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++p;
            } else if (c == '/' && p + 1 < t.size() && t[p + 1] == '/') {
                while (p < t.size() && t[p] != '\n') ++p;
            } else if (c == '/' && p + 1 < t.size() && t[p + 1] == '*') {
                p += 2;
                while (p + 1 < t.size() && !(t[p] == '*' && t[p + 1] == '/')) ++p;
                // A closed comment has its two end characters stepped over; an unclosed one takes
                // the scan to the end of the text.
                p = p + 2 <= t.size() ? p + 2 : t.size();
            } else {
                break;
            }
        }
    }
    // Returns an empty string without moving when not at a quote. A backslash takes the next
    // character along, so an escaped quote does not end the string.
    std::string ReadString() {
        std::string out;
        if (p >= t.size() || t[p] != '"') return out;
        ++p;
        while (p < t.size() && t[p] != '"') {
            if (t[p] == '\\' && p + 1 < t.size()) {
                out += t[p + 1];
                p += 2;
            } else {
                out += t[p++];
            }
        }
        if (p < t.size()) ++p;
        return out;
    }
    void SkipValue() {
        SkipSpace();
        if (p >= t.size()) return;
        char c = t[p];
        if (c == '"') {
            ReadString();
        } else if (c == '{' || c == '[') {
            char close = c == '{' ? '}' : ']';
            ++p;
            for (;;) {
                SkipSpace();
                if (p >= t.size()) return;
                if (t[p] == close) {
                    ++p;
                    return;
                }
                // Colons are passed over like commas, so an object's keys and values are skipped
                // alike, as one run of values.
                if (t[p] == ',' || t[p] == ':') {
                    ++p;
                    continue;
                }
                SkipValue();
            }
        } else {
            // A slash also ends a number or word, since a comment may follow it directly.
            while (p < t.size() && t[p] != ',' && t[p] != '}' && t[p] != ']' && t[p] != ' ' && t[p] != '\n' &&
                   t[p] != '\r' && t[p] != '\t' && t[p] != '/')
                ++p;
        }
    }
    // Moves to the start of member `key` (object) or element `index` (array); false if absent.
    bool Enter(const std::string& part) {
        SkipSpace();
        if (p >= t.size()) return false;
        if (t[p] == '{') {
            ++p;
            for (;;) {
                SkipSpace();
                if (p >= t.size() || t[p] == '}') return false;
                if (t[p] == ',') {
                    ++p;
                    continue;
                }
                std::string key = ReadString();
                SkipSpace();
                if (p < t.size() && t[p] == ':') ++p;
                SkipSpace();
                // The scanner already stands on the value here, so a match needs no further step.
                // The first of repeated keys wins.
                if (key == part) return true;
                SkipValue();
            }
        }
        if (t[p] == '[') {
            size_t want = 0;
            // Builds the index digit by digit: "12" gives 1, then 1 * 10 + 2 = 12. A part with any
            // other character names no element.
            for (char ch : part) {
                if (ch < '0' || ch > '9') return false;
                want = want * 10 + static_cast<size_t>(ch - '0');
            }
            ++p;
            size_t index = 0;
            for (;;) {
                SkipSpace();
                if (p >= t.size() || t[p] == ']') return false;
                if (t[p] == ',') {
                    ++p;
                    continue;
                }
                if (index == want) return true;
                SkipValue();
                ++index;
            }
        }
        return false;
    }
};

}  // namespace

TextPosition JsonLocator::FromOffset(std::string_view text, size_t offset) {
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

// In {"a":[5,7]} the pointer "/a/1" enters offset 5, then 8, which is column 9. "/a/9" fails
// inside the array and keeps offset 5, column 6.
TextPosition JsonLocator::Find(std::string_view text, std::string_view pointer) {
    Scanner s{text};
    s.SkipSpace();
    size_t best = s.p;
    for (const std::string& part : SplitPointer(pointer)) {
        size_t save = s.p;
        if (!s.Enter(part)) {
            s.p = save;
            break;
        }
        best = s.p;
    }
    return FromOffset(text, best);
}

}  // namespace velkor
