; The Windows installer of morlu812 (NSIS, 64-bit, Unicode). scripts/windows.sh builds it with
; makensis -DSTAGE=<folder with everything to install> -DVERSION=<x.y.z> -DOUTFILE=<installer>.
; It installs for all users: the program with its DLLs, Qt's plugins and catalogues in one folder, a
; Start-menu folder, and the uninstaller with its entry in "Apps & features". /S installs and
; uninstalls silently.
Unicode true
; A 64-bit installer for a 64-bit program: wine64 and 64-bit Windows without the 32-bit layer run it.
Target amd64-unicode
!include "x64.nsh"

!define PRODUCT "Morlu 8/12 USB"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\morlu812"
; File names cannot hold the product's slash.
!define MENU_NAME "Morlu 8-12 USB"
!define MENU_FOLDER "$SMPROGRAMS\${MENU_NAME}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\morlu812"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\${MENU_NAME}.lnk" "$INSTDIR\morlu812.exe"
  CreateShortcut "${MENU_FOLDER}\${MENU_NAME} (simulierte Box).lnk" "$INSTDIR\morlu812.exe" "--simulate"
  CreateShortcut "${MENU_FOLDER}\${MENU_NAME} entfernen.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Morlu 8/12 maintainers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\morlu812.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: a folder chosen for the program may hold other files.
Section "Uninstall"
  Delete "${MENU_FOLDER}\${MENU_NAME}.lnk"
  Delete "${MENU_FOLDER}\${MENU_NAME} (simulierte Box).lnk"
  Delete "${MENU_FOLDER}\${MENU_NAME} entfernen.lnk"
  RMDir "${MENU_FOLDER}"

  Delete "$INSTDIR\morlu812.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\README.md"
  RMDir /r "$INSTDIR\plugins"
  RMDir /r "$INSTDIR\translations"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
