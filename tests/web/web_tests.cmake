# SPDX-License-Identifier: GPL-3.0-or-later
# The web build's tests: the folder web_folder makes, served on 127.0.0.1
# and opened in headless Chromium (make test-web).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(case StartAndInput DoubleDensity WithoutNetwork SingleFile)
    add_test(NAME test_web_chromium_${case}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_web.py ${CMAKE_BINARY_DIR}/web ${case} -v)
    set_tests_properties(test_web_chromium_${case} PROPERTIES LABELS web TIMEOUT 600
        ENVIRONMENT "LB_WEB_SINGLE_PAGE=${CMAKE_BINARY_DIR}/web-single/lichtbrechung.html")
endforeach()

# The program as a screen reader meets it: Chromium's accessibility tree.
add_test(NAME test_web_chromium_accessibility
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_web_accessibility.py ${CMAKE_BINARY_DIR}/web)
set_tests_properties(test_web_chromium_accessibility PROPERTIES LABELS web TIMEOUT 600)
