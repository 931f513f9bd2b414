// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// For the harness on Windows: what it uses of this header is in
// tests/windows/compat/posix.h, which every file of it sees first.
#pragma once
