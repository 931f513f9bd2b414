; SPDX-License-Identifier: Zlib
; SPDX-FileCopyrightText: 2026 The Quorvel developers
; The installer for Windows players (packaging/windows/package.sh runs
; Debian's makensis on it): for the user who runs it, without administrator
; rights, into %LOCALAPPDATA%\Programs\Quorvel, with an entry in the Start
; menu and one in Apps & features (its icon, version and publisher), and an
; uninstaller that removes all of that again. The player's log
; (%LOCALAPPDATA%\Quorvel) is the game's, not the installer's: it stays.
;
; Given on makensis' command line: VERSION (1.2.3), STAGE (the zip's folder),
; FILES (the .nsh of its files, written by package.sh), ICON, SIZE_KB, OUT.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; No file dates in the installer: two builds of one tree give the same bytes.
SetDateSave off
ManifestDPIAware true
RequestExecutionLevel user

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel"

Name "Quorvel"
Caption "Quorvel ${VERSION} Setup"
OutFile "${OUT}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Quorvel"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
BrandingText "Quorvel ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Quorvel"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Quorvel ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "The Quorvel developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 The Quorvel developers, zlib licence"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!include "${FILES}"

Section
    SetShellVarContext current
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Quorvel.lnk" "$INSTDIR\quorvel.exe" "" "$INSTDIR\quorvel.exe" 0
    WriteRegStr HKCU "${KEY}" "DisplayName" "Quorvel"
    WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${KEY}" "Publisher" "The Quorvel developers"
    WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\quorvel.exe,0"
    WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKCU "${KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Quorvel.lnk"
    DeleteRegKey HKCU "${KEY}"
    !insertmacro RemoveFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd
