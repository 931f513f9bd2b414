// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Where the package tests find the trees the CTest fixtures made.
#pragma once

#include <filesystem>
#include <string>

namespace paths {

namespace fs = std::filesystem;

inline const fs::path source = QUORVEL_SOURCE_DIR;
inline const fs::path build = QUORVEL_BUILD_DIR;
// The install fixture's DESTDIR folders, one for each prefix.
inline const fs::path installs = QUORVEL_INSTALL_STAGE;
inline const fs::path usrRoot = installs / "usr-root";
inline const fs::path localRoot = installs / "local-root";
inline const std::string version = QUORVEL_VERSION;
// Where the source fixture left the source release.
inline const fs::path sourceReleaseDir = QUORVEL_SOURCE_STAGE;

// The DESTDIR that `prefix` ("/usr" or "/usr/local") was installed with.
inline fs::path destdir(const std::string& prefix)
{
    return prefix == "/usr" ? usrRoot : localRoot;
}

// The installed tree of `prefix` below its DESTDIR.
inline fs::path tree(const std::string& prefix)
{
    return destdir(prefix) / fs::path(prefix).relative_path();
}

// The application id: the name of the one desktop entry the /usr install
// holds, less ".desktop" (empty if there is not exactly one).
inline std::string appId()
{
    std::string id;
    int entries = 0;
    fs::path dir = tree("/usr") / "share/applications";
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".desktop") {
                id = entry.path().stem().string();
                ++entries;
            }
    return entries == 1 ? id : "";
}

} // namespace paths
