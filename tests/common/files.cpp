// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace {

// Every folder made here goes when the test process ends, and only then:
// a child that ends with exit() runs this too, and must leave them alone.
struct TempDirs {
    std::vector<std::string> made;
    // Taken when the object is built; a forked child inherits the value, while its own getpid()
    // differs.
    pid_t owner = getpid();
    ~TempDirs()
    {
        if (getpid() != owner)
            return;
        for (const std::string& dir : made) {
            // With an error code, remove_all reports a failure instead of throwing, and an
            // exception leaving a destructor would end the process.
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
};
// Destroyed on a normal exit; _exit() and abort() skip it and leave the folders.
TempDirs tempDirs;

// Keeps an unreadable file (nullopt) apart from an empty one (""), which fileDifference() depends
// on.
std::optional<std::string> read(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return std::nullopt;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    // fread gives 0 at the end and on an error alike, so the two are told apart here, before
    // fclose ends the stream's use.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return std::nullopt;
    return text;
}

std::string byteAt(const std::string& bytes, size_t at)
{
    if (at >= bytes.size())
        return "the end";
    char hex[8];
    // Without the cast, a negative char such as 0xe9 would print as 0xffffffe9.
    std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned char>(bytes[at]));
    return hex;
}

} // namespace

std::string readFile(const std::string& path)
{
    return read(path).value_or("");
}

std::string makeTempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorvel-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a null.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
        std::abort();
    tempDirs.made.push_back(buf.data());
    return buf.data();
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // "a\n\nb" gives "a", "" and "b"; "a\n" gives just "a", and an empty text no lines.
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string bytesDifference(const std::string& got, const std::string& expected)
{
    if (got == expected)
        return "";
    size_t at = 0;
    // "ab" against "abc" stops at 2, where byteAt() answers "the end" and 0x63.
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    return "first difference at byte " + std::to_string(at) + ": " + byteAt(got, at) + " against " +
           byteAt(expected, at) + "; " + std::to_string(got.size()) + " bytes against " +
           std::to_string(expected.size());
}

std::string fileDifference(const std::string& got, const std::string& expected)
{
    std::optional<std::string> a = read(got), b = read(expected);
    // Either or both files may be named, with "; " between two.
    if (!a || !b)
        return (a ? "" : got + " cannot be read") + std::string(!a && !b ? "; " : "") +
               (b ? "" : expected + " cannot be read");
    std::string difference = bytesDifference(*a, *b);
    return difference.empty() ? "" : got + " against " + expected + ": " + difference;
}
