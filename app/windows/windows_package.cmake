# SPDX-License-Identifier: GPL-3.0-or-later
# Windows: the file's German description, and a portable zip (cpack -G ZIP
# in the build folder, make windows): the program and its licence, nothing
# to install, no rights needed, runs from a USB stick.
configure_file(${CMAKE_CURRENT_LIST_DIR}/lichtbrechung.rc.in ${CMAKE_CURRENT_BINARY_DIR}/lichtbrechung.rc @ONLY)
target_sources(lichtbrechung PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/lichtbrechung.rc)

install(TARGETS lichtbrechung RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
