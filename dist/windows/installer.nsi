; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: qirvel.exe for the current user or for every user of the computer, its
; Start-menu entry, the commented provider profile example beside it, and an uninstaller in the
; system's program list. scripts/build-windows.sh runs makensis with QIRVEL_STAGE (the folder
; holding version.nsh and the files to install), QIRVEL_OUT (where the setup goes) and, when
; the artwork has one, QIRVEL_ICON.

Unicode true
; The 64-bit stub: the program is 64-bit only, and the 32-bit stub does not run under wine64.
Target amd64-unicode
ManifestDPIAware true
ManifestSupportedOS all
SetCompressor /SOLID lzma

!ifndef QIRVEL_STAGE | QIRVEL_OUT
  !error "makensis needs -DQIRVEL_STAGE=... and -DQIRVEL_OUT=... (scripts/build-windows.sh gives both)"
!endif
; QIRVEL_VERSION, QIRVEL_VERSION_QUAD and QIRVEL_SETUP_NAME, from the project's version number.
!include "${QIRVEL_STAGE}/version.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QIRVEL"
!define PUBLISHER "The QIRVEL developers"

Name "QIRVEL"
OutFile "${QIRVEL_OUT}/${QIRVEL_SETUP_NAME}"
BrandingText "QIRVEL ${QIRVEL_VERSION}"

; For the current user by default, which needs no administrator; /AllUsers (any letter case)
; installs for every user and /CurrentUser for oneself, with or without /S. An administrator
; who runs the setup again is offered the mode of the installation that is there.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "QIRVEL"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "UninstallString"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "$(AllUsersNotPossible)"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

!ifdef QIRVEL_ICON
  !define MUI_ICON "${QIRVEL_ICON}"
  !define MUI_UNICON "${QIRVEL_ICON}"
!endif
!define MUI_ABORTWARNING

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The user's language: Russian where Windows speaks it, English elsewhere.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString AllUsersNotPossible ${LANG_ENGLISH} "Installing QIRVEL for all users of this computer needs an administrator's account."
LangString AllUsersNotPossible ${LANG_RUSSIAN} "Чтобы установить QIRVEL для всех пользователей этого компьютера, нужна учётная запись администратора."
LangString UninstallNeedsAdministrator ${LANG_ENGLISH} "QIRVEL is installed for all users of this computer: removing it needs an administrator's account."
LangString UninstallNeedsAdministrator ${LANG_RUSSIAN} "QIRVEL установлен для всех пользователей этого компьютера: чтобы удалить его, нужна учётная запись администратора."
LangString ShortcutDescription ${LANG_ENGLISH} "Sets up and watches the ZTE ZXDSL ADSL modem"
LangString ShortcutDescription ${LANG_RUSSIAN} "Настройка и наблюдение за ADSL-модемом ZTE ZXDSL"

VIProductVersion "${QIRVEL_VERSION_QUAD}"
VIFileVersion "${QIRVEL_VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "QIRVEL"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${QIRVEL_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${QIRVEL_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "QIRVEL ${QIRVEL_VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "2026 ${PUBLISHER}, GPL-3.0-or-later"

; MultiUser refuses /AllUsers to an account that is not an administrator with a message box,
; which a silent run would wait on for ever: a silent run ends at once instead, with
; ERROR_ACCESS_DENIED (5) as its exit status.
!macro QUIT_SILENT_ALLUSERS_WITHOUT_ADMINISTRATOR
  ${If} ${Silent}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/AllUsers" $1
    ${IfNot} ${Errors}
      UserInfo::GetAccountType
      Pop $1
      ${If} $1 != "Admin"
      ${AndIf} $1 != "Power"
        SetErrorLevel 5
        Quit
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

Function .onInit
  !insertmacro QUIT_SILENT_ALLUSERS_WITHOUT_ADMINISTRATOR
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro QUIT_SILENT_ALLUSERS_WITHOUT_ADMINISTRATOR
  ; MultiUser sets INSTDIR from the registry entry of the mode it picks, in the uninstaller too;
  ; the files to remove are the ones beside the uninstaller.
  StrCpy $2 $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  StrCpy $INSTDIR $2
  ; Started without /AllUsers or /CurrentUser (by hand, from the program's folder), the
  ; uninstaller removes the installation whose folder it stands in, not the one MultiUser would
  ; guess: with both installed, a guess would take the registry entry and Start-menu entry of one
  ; and the files of the other.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  IfErrors 0 modeGiven
  ClearErrors
  ${GetOptions} $0 "/CurrentUser" $1
  IfErrors 0 modeGiven
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 == $INSTDIR
    ${If} $MultiUser.Privileges == "Admin"
    ${OrIf} $MultiUser.Privileges == "Power"
      Call un.MultiUser.InstallMode.AllUsers
    ${Else}
      MessageBox MB_OK|MB_ICONSTOP "$(UninstallNeedsAdministrator)" /SD IDOK
      SetErrorLevel 5
      Quit
    ${EndIf}
  ${Else}
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
  modeGiven:
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${QIRVEL_STAGE}/qirvel.exe"
  File "${QIRVEL_STAGE}/profile.ini.example"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\QIRVEL.lnk" "$INSTDIR\qirvel.exe" "" "$INSTDIR\qirvel.exe" 0 SW_SHOWNORMAL "" "$(ShortcutDescription)"

  ; SHCTX is HKLM for all users and HKCU for one, as MultiUser set the shell context. The
  ; uninstaller is told the mode, so it removes this installation even when the other one exists too.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "QIRVEL"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${QIRVEL_VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qirvel.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\QIRVEL.lnk"
  Delete "$INSTDIR\qirvel.exe"
  Delete "$INSTDIR\profile.ini.example"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: whatever the user put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
