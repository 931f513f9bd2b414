// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The tests' file helpers: reading a file whole, a temporary folder that
// goes when the test process ends, text split into lines, and a byte-by-byte
// comparison that answers "" when all is the same, or where the bytes first
// differ with both of them and both sizes, ready for an assertion's message:
//   EXPECT_EQ(fileDifference(installed, built), "");
#pragma once

#include <string>
#include <vector>

// The whole of a file, byte for byte; "" when it cannot be read.
std::string readFile(const std::string& path);

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the test process ends.
std::string makeTempDir();

// The lines of text, without their '\n'; a last line without one counts.
std::vector<std::string> splitLines(const std::string& text);

// Two byte strings: "" when they are the same, else the first offset at
// which they differ, the byte of each there (or "the end"), and both sizes.
std::string bytesDifference(const std::string& got, const std::string& expected);

// Two files by their paths, the same way, each named in the answer; a file
// that cannot be read is named as such.
std::string fileDifference(const std::string& got, const std::string& expected);
