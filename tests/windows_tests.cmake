# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's tests beyond the QtTest executables, run under Wine.

# The program itself under Wine on Xvfb with openbox, driven as
# the Linux program is by the Linux build's end-to-end test (LB_HOST_BUILD
# names that build's folder): with Wine's locale English, and German in
# the tests that start a German desktop.
# The fields are read through the Windows clipboard, by a helper of its own.
if(LB_HOST_BUILD)
    add_executable(windows_clipboard e2e/windows_clipboard.cpp)
    target_link_libraries(windows_clipboard PRIVATE lb_warnings)
    # At 144 dpi in a prefix of its own (Wine's density is the prefix's),
    # on a screen of that density: the layout scaled by 1.5.
    foreach(dpi 96 144)
        if(dpi EQUAL 96)
            set(name test_e2e_wine)
            set(wine_run ${LB_WINE_RUN})
        else()
            set(name test_e2e_wine_${dpi})
            set(wine_run ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh --prefix ${CMAKE_BINARY_DIR}/wine-${dpi} --dpi ${dpi})
        endif()
        list(JOIN wine_run " " wine_run)
        set(program "${wine_run} --new-desktop $<TARGET_FILE:lichtbrechung>")
        set(clipboard "${wine_run} $<TARGET_FILE:windows_clipboard>")
        add_test(NAME ${name} COMMAND ${LB_HOST_BUILD}/tests/test_e2e)
        set_tests_properties(${name} PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE
            ENVIRONMENT "LC_ALL=C.UTF-8;LB_E2E_DPI=${dpi};LB_E2E_COMMAND=${program};LB_E2E_CLIPBOARD=${clipboard}")
    endforeach()
endif()

# The portable zip, unpacked and run from where it lies.
add_test(NAME test_windows_zip COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/test_windows_zip.sh ${CMAKE_BINARY_DIR}
    ${LB_WINE_RUN})
set_tests_properties(test_windows_zip PROPERTIES TIMEOUT 300)

# The MSI package installed, upgraded and uninstalled with Wine's msiexec.
add_test(NAME test_windows_msi COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/test_windows_msi.sh ${CMAKE_BINARY_DIR}
    ${LB_WINEPREFIX} ${LB_WINE_RUN})
set_tests_properties(test_windows_msi PROPERTIES TIMEOUT 300)

# Started from a console (Wine's cmd on a terminal): --help, --version and
# a wrong argument answered there, the German texts whole.
add_test(NAME test_windows_console COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/test_windows_console.sh
    $<TARGET_FILE:lichtbrechung> ${PROJECT_VERSION} ${LB_WINE_RUN})
set_tests_properties(test_windows_console PROPERTIES TIMEOUT 300)
