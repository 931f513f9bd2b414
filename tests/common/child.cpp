// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "child.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

const char* const kUnset = "\x01unset";

ChildResult runInChild(const std::map<std::string, std::string>& env, const std::string& cwd,
                       const std::function<int()>& body)
{
    std::fflush(stdout);
    std::string outPath = makeTempDir() + "/stdout";
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        close(fd);
        std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
        for (const auto& [name, value] : env) {
            if (value == kUnset)
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(120);
        int rc = body();
        std::fflush(stdout);
        _exit(rc);
    }
    ChildResult result;
    int wstatus = 0;
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    if (FILE* f = std::fopen(outPath.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            result.output.append(buf, n);
        std::fclose(f);
    }
    result.lines = splitLines(result.output);
    std::filesystem::remove_all(std::filesystem::path(outPath).parent_path());
    return result;
}

ChildResult runInChild(const std::string& cwd, const std::function<int()>& body)
{
    return runInChild({}, cwd, body);
}

namespace {

// Every folder made here goes when the test process ends, and only then:
// a child that ends with exit() runs this too, and must leave them alone.
struct TempDirs {
    std::vector<std::string> made;
    pid_t owner = getpid();
    ~TempDirs()
    {
        if (getpid() != owner)
            return;
        for (const std::string& dir : made) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
};
TempDirs tempDirs;

} // namespace

std::string makeTempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorvel-XXXXXX";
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
