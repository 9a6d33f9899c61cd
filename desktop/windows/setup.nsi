; The setup program for Windows (./package.sh windows): a 64-bit installer
; with a Russian interface that puts the program, the Qt libraries and
; plugins and Qt's Russian translations into one folder, adds a Start-menu
; entry and an uninstaller, and offers the program under "Open with" for
; *.ani. Windows gives *.ani to animated cursors: the extension's own type
; (its default value) is never changed, the program only joins its
; OpenWithProgids list.
;
; makensis -DVERSION=1.0 -DSTAGE=<folder of the files> -DLISTS=<folder of
;          install.nsh and uninstall.nsh> -DOUTFILE=<setup.exe> setup.nsi
; install.nsh and uninstall.nsh list the staged files one by one, so that the
; uninstaller removes exactly what was installed and nothing else.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"

!define PRODUCT "Интерполирование свойств"
!define EXE "interpolation.exe"
!define PROGID "Interpolation.PropertyFile"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Interpolation"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Interpolation"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; A running program's files can be neither replaced nor removed: a silent
; run skipped them and still ended as done, leaving the old program beside
; the new files, or the program without its uninstaller. Nothing is touched
; while it runs; the run ends with exit code 2.
!macro StopWhileRunning UN
Function ${UN}StopWhileRunning
  IfFileExists "$INSTDIR\${EXE}" 0 free
  ClearErrors
  FileOpen $0 "$INSTDIR\${EXE}" a
  IfErrors 0 close
    MessageBox MB_OK|MB_ICONSTOP "Программа «${PRODUCT}» запущена из папки $INSTDIR. Закройте ее и повторите." /SD IDOK
    Abort "Программа запущена: ничего не изменено."
  close:
  FileClose $0
  free:
FunctionEnd
!macroend
!insertmacro StopWhileRunning ""
!insertmacro StopWhileRunning "un."

Section
  SetShellVarContext all
  Call StopWhileRunning
  !include "${LISTS}\install.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}"

  ; The property file type, offered under "Open with" for *.ani.
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "Файл свойств стали"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\${EXE},0"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
  WriteRegStr HKLM "Software\Classes\.ani\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKLM "Software\Classes\Applications\${EXE}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
  WriteRegStr HKLM "Software\Classes\Applications\${EXE}\SupportedTypes" ".ani" ""
  WriteRegStr HKLM "Software\Classes\Applications\${EXE}" "FriendlyAppName" "${PRODUCT}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Call un.StopWhileRunning
  ; The shortcut and the entries name the folder installed last: when that is
  ; another copy's, they are left to it.
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $1 "" own
  StrCmp $1 $INSTDIR own files
  own:
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  DeleteRegValue HKLM "Software\Classes\.ani\OpenWithProgids" "${PROGID}"
  ; The list's key, and the extension's, go only when nothing else is left in
  ; them (no values, no subkeys): the cursors' own entries stay.
  DeleteRegKey /ifnosubkeys /ifnovalues HKLM "Software\Classes\.ani\OpenWithProgids"
  DeleteRegKey /ifnosubkeys /ifnovalues HKLM "Software\Classes\.ani"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "Software\Classes\Applications\${EXE}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  files:
  !include "${LISTS}\uninstall.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
