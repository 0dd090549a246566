# SPDX-License-Identifier: GPL-3.0-or-later
# Windows: the file's German description and icon; a portable zip (cpack -G
# ZIP in the build folder): the program and its licence, nothing to install,
# no rights needed, runs from a USB stick; and an MSI package for school IT
# (target msi, built by wixl from msitools). make windows makes both.
find_program(LB_CONVERT convert REQUIRED)
set(LB_ICON ${CMAKE_CURRENT_BINARY_DIR}/lichtbrechung.ico)
add_custom_command(OUTPUT ${LB_ICON}
    COMMAND ${LB_CONVERT} -background none ${CMAKE_CURRENT_SOURCE_DIR}/data/lichtbrechung.svg
            -define icon:auto-resize=256,48,32,16 ${LB_ICON}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/lichtbrechung.svg VERBATIM)
configure_file(${CMAKE_CURRENT_LIST_DIR}/lichtbrechung.rc.in ${CMAKE_CURRENT_BINARY_DIR}/lichtbrechung.rc @ONLY)
target_sources(lichtbrechung PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/lichtbrechung.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/lichtbrechung.rc PROPERTIES OBJECT_DEPENDS ${LB_ICON})

install(TARGETS lichtbrechung RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# Windows Installer wants three parts.
set(LB_MSI_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0)
if(NOT "${PROJECT_VERSION_PATCH}" STREQUAL "")
    set(LB_MSI_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
endif()
# wixl finds the files by names relative to where it runs: they are staged
# in one folder, the program stripped as in the zip.
set(stage ${CMAKE_BINARY_DIR}/msi)
set(msi ${CMAKE_BINARY_DIR}/lichtbrechung-${PROJECT_VERSION}-windows-x86_64.msi)
file(MAKE_DIRECTORY ${stage})
add_custom_command(OUTPUT ${msi}
    COMMAND ${CMAKE_STRIP} -o ${stage}/lichtbrechung.exe $<TARGET_FILE:lichtbrechung>
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${LB_ICON} ${CMAKE_CURRENT_LIST_DIR}/lichtbrechung.wxs ${stage}
    COMMAND wixl -a x64 -D Version=${LB_MSI_VERSION} -D Exe=lichtbrechung.exe -D License=LICENSE.txt
            -D Icon=lichtbrechung.ico lichtbrechung.wxs -o ${msi}
    WORKING_DIRECTORY ${stage}
    DEPENDS lichtbrechung ${LB_ICON} ${CMAKE_CURRENT_LIST_DIR}/lichtbrechung.wxs ${PROJECT_SOURCE_DIR}/LICENSE VERBATIM)
add_custom_target(msi DEPENDS ${msi})
