# The Windows installer, made by CPack's NSIS generator: the package's files under Program
# Files\fontpack, its bin folder on PATH if the user asks (the installer's page, or /PATH=USER
# or /PATH=ALL on the command line of a silent install, /S), and a Start menu folder with the
# README, the manual pages, fontedit and the uninstaller. The uninstaller removes the files,
# the folder, the Start menu entries and the PATH entry that the installer made.

# A 64-bit installer, as the programs are: it installs into the 64-bit Program Files and
# registry without the 32-bit views of WOW64 between, and runs where they run (wine64 too).
# CPack puts its defines at the top of the script, where NSIS wants the target.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY fontpack)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY fontpack)
set(CPACK_NSIS_PACKAGE_NAME "fontpack ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "fontpack ${PROJECT_VERSION}")
set(CPACK_NSIS_MODIFY_PATH ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/windows/LICENSE.txt)
# The values below are NSIS code, backslashes and all: CPack is to write them as they stand.
set(CPACK_VERBATIM_VARIABLES ON)

# The PATH page's choice, which a silent install cannot make, taken from the command line; the
# uninstaller reads the choice back from the registry to undo it.
set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  Push $CMDLINE
  Push \"/PATH=ALL\"
  Call StrStr
  Pop $0
  StrCmp $0 \"\" fontpack_path_user
    StrCpy $DO_NOT_ADD_TO_PATH 0
    StrCpy $ADD_TO_PATH_ALL_USERS 1
    StrCpy $ADD_TO_PATH_CURRENT_USER 0
    Goto fontpack_path_chosen
  fontpack_path_user:
  Push $CMDLINE
  Push \"/PATH=USER\"
  Call StrStr
  Pop $0
  StrCmp $0 \"\" fontpack_path_chosen
    StrCpy $DO_NOT_ADD_TO_PATH 0
    StrCpy $ADD_TO_PATH_ALL_USERS 0
    StrCpy $ADD_TO_PATH_CURRENT_USER 1
  fontpack_path_chosen:
  WriteRegStr SHCTX \"${uninstall_key}\" \"DoNotAddToPath\" $DO_NOT_ADD_TO_PATH
  WriteRegStr SHCTX \"${uninstall_key}\" \"AddToPathAllUsers\" $ADD_TO_PATH_ALL_USERS
  WriteRegStr SHCTX \"${uninstall_key}\" \"AddToPathCurrentUser\" $ADD_TO_PATH_CURRENT_USER
")

# fontedit from the Start menu: a console in the user's Documents, editing font.txt there, that
# stays open to show the address, or why the font was not opened.
set(start_menu "$SMPROGRAMS\\$STARTMENU_FOLDER")
set(CPACK_NSIS_CREATE_ICONS_EXTRA "
  CreateShortCut \"${start_menu}\\README.lnk\" \"$INSTDIR\\README.txt\"
  CreateShortCut \"${start_menu}\\Manual pages.lnk\" \"$INSTDIR\\man\"
")
if(fontedit IN_LIST programs)
  string(APPEND CPACK_NSIS_CREATE_ICONS_EXTRA "
  CreateShortCut \"${start_menu}\\fontedit.lnk\" \"$SYSDIR\\cmd.exe\" '/k cd /d \"%USERPROFILE%\\Documents\" && \"$INSTDIR\\bin\\fontedit.exe\"'
")
endif()
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\README.lnk\"
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Manual pages.lnk\"
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\fontedit.lnk\"
")
