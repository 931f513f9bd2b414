// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The documents the /usr install carries for a distribution's package (the
// package_install fixture): the machine-readable copyright file and the
// changelog, against the source tree's licences and the AppStream data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "paths.h"
#include "proc.h"

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string& text)
{
    auto begin = text.find_first_not_of(" \t\n");
    auto end = text.find_last_not_of(" \t\n");
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

// deb822 paragraphs: field name to value, continuation lines joined with
// "\n" and their one leading space kept.
using Paragraph = std::map<std::string, std::string>;

std::vector<Paragraph> paragraphs(const std::string& text)
{
    std::vector<Paragraph> found(1);
    std::string last;
    for (const auto& line : splitLines(text)) {
        if (line.empty()) {
            if (!found.back().empty())
                found.emplace_back();
            continue;
        }
        if (line[0] == ' ' || line[0] == '\t') {
            found.back()[last] += "\n" + line;
            continue;
        }
        auto colon = line.find(':');
        last = line.substr(0, colon);
        found.back()[last] = colon == std::string::npos ? "" : trim(line.substr(colon + 1));
    }
    if (found.back().empty())
        found.pop_back();
    return found;
}

// The text of a licence paragraph as the licence file holds it: the first
// line is the licence's name, each further line one space in, "." a blank.
std::string licenceText(const std::string& value)
{
    std::string text;
    auto lines = splitLines(value);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i].substr(1);
        text += (line == "." ? "" : line) + "\n";
    }
    return text;
}

// Where two texts first differ, as "line N: <ours> against <theirs>".
std::string firstDifference(const std::string& ours, const std::string& theirs)
{
    auto a = splitLines(ours), b = splitLines(theirs);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        std::string x = i < a.size() ? a[i] : "(end)", y = i < b.size() ? b[i] : "(end)";
        if (x != y)
            return "line " + std::to_string(i + 1) + ": \"" + x + "\" against \"" + y + "\"";
    }
    return ours == theirs ? "none" : "in the line ends";
}

} // namespace

TEST(InstalledDocs, CopyrightFileIsMachineReadableWithEveryLicencesFullText)
{
    fs::path path = paths::usrRoot / "usr/share/doc/quorvel/copyright";
    std::vector<Paragraph> all = paragraphs(readFile(path));
    ASSERT_GE(all.size(), 2u) << path << " is missing or has no paragraphs";
    // A blank line inside a field is written " ."; one of only blanks may
    // end the paragraph for a reader.
    std::vector<std::string> lines = splitLines(readFile(path));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].empty() || lines[i].find_first_not_of(" \t") != std::string::npos)
            << path << ", line " << i + 1
            << ": only blanks, where a blank line of a licence text is \" .\"";
    EXPECT_EQ(all[0]["Format"],
              "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        << "the header paragraph's Format";
    EXPECT_EQ(all[0]["Upstream-Name"], "quorvel") << "the header paragraph's Upstream-Name";

    std::map<std::string, std::string> licenceOf; // Files pattern to licence
    std::map<std::string, std::string> texts;     // licence to its full text
    for (size_t i = 1; i < all.size(); ++i) {
        Paragraph& p = all[i];
        std::string name = splitLines(p["License"]).empty() ? "" : splitLines(p["License"])[0];
        if (p.count("Files")) {
            EXPECT_FALSE(p["Copyright"].empty()) << "no Copyright for " << p["Files"];
            std::istringstream patterns(p["Files"]);
            for (std::string pattern; patterns >> pattern;)
                licenceOf[pattern] = name;
        } else {
            texts[name] = licenceText(p["License"]);
        }
    }
    // The last Files paragraph that matches a file holds; "*" comes first.
    EXPECT_EQ(all[1]["Files"], "*") << "the first Files paragraph's pattern";
    EXPECT_EQ(licenceOf["*"], "Zlib") << "the licence of Files: *";
    EXPECT_EQ(licenceOf["img/hyperfont.ttf"], "CC-BY-SA-4.0") << "the licence of the font";
    for (const auto& [pattern, licence] : licenceOf) {
        if (pattern != "*") {
            EXPECT_TRUE(fs::exists(paths::source / pattern)) << "no such file: " << pattern;
        }
        EXPECT_TRUE(texts.count(licence)) << licence << " (for " << pattern << ") has no text";
    }
    // Each licence of the source tree, word for word as LICENSES/ holds it.
    std::set<std::string> ours;
    for (const auto& entry : fs::directory_iterator(paths::source / "LICENSES")) {
        std::string name = entry.path().stem().string();
        ours.insert(name);
        std::string expected = readFile(entry.path());
        while (!expected.empty() && expected.back() == '\n')
            expected.pop_back();
        EXPECT_TRUE(texts[name] == expected + "\n")
            << "the text of " << name << " differs from LICENSES/, first at "
            << firstDifference(texts[name], expected + "\n");
    }
    std::set<std::string> given;
    for (const auto& [name, text] : texts)
        given.insert(name);
    EXPECT_EQ(given, ours) << "licence paragraphs against LICENSES/";
}

TEST(InstalledDocs, ChangelogsNewestEntryIsThisVersionAndTheMetainfosRelease)
{
    fs::path gz = paths::usrRoot / "usr/share/doc/quorvel/changelog.gz";
    ASSERT_TRUE(fs::exists(gz)) << "the /usr install has no " << gz;
    fs::path plain = makeTempDir() + "/changelog";
    RunResult unzip =
        run({"sh", "-c", "gzip -dc \"$1\" > \"$2\"", "sh", gz.string(), plain.string()});
    ASSERT_EQ(unzip.status, 0) << unzip.err;
    RunResult parsed = run({"dpkg-parsechangelog", "-l", plain.string()});
    ASSERT_EQ(parsed.status, 0) << parsed.err;
    fs::remove_all(plain.parent_path());
    Paragraph entry = paragraphs(parsed.out).at(0);
    EXPECT_EQ(entry["Source"], "quorvel") << "the newest changelog entry's Source";
    EXPECT_EQ(entry["Version"], paths::version) << "the newest changelog entry's Version";

    // The metainfo's newest release is the same version, on the same day.
    std::string metainfo =
        readFile(paths::usrRoot / "usr/share/metainfo" / (paths::appId() + ".metainfo.xml"));
    auto at = metainfo.find("<release ");
    ASSERT_NE(at, std::string::npos) << "the metainfo has no release";
    std::string release = metainfo.substr(at, metainfo.find('>', at) - at);
    EXPECT_NE(release.find("version=\"" + paths::version + "\""), std::string::npos) << release;
    RunResult day = run({"date", "-u", "-d", entry["Date"], "+%Y-%m-%d"});
    EXPECT_NE(release.find("date=\"" + trim(day.out) + "\""), std::string::npos)
        << release << " against the changelog's " << entry["Date"];
}
