// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Debian's SDL 1.2 configuration header, made for Linux, includes <iconv.h>,
// which mingw-w64 has not. SDL 1.2's header names the type only; the
// program converts no text.
#pragma once
typedef void* iconv_t;
