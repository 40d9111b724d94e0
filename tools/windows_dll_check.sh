#!/usr/bin/env bash
# Fails when a Windows executable needs a DLL that is not part of Windows
# itself: the game must run from a folder holding nothing but its own files.
# Prints each executable's DLLs.
set -euo pipefail
# Windows' own libraries (msvcrt.dll is Windows' C library since Windows XP).
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|imm32|setupapi|version|winmm|msvcrt|ws2_32|comdlg32|cfgmgr32|hid|dinput8|xinput1_4|dwmapi|uxtheme|shlwapi|bcrypt)\.dll$'
status=0
for exe in "$@"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/{print $3}')
  echo "$(basename "$exe") needs: $(echo $dlls)"
  for dll in $dlls; do
    if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system_dlls"; then
      echo "$(basename "$exe") needs $dll, which Windows does not have" >&2
      status=1
    fi
  done
done
exit $status
