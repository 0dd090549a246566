# SPDX-License-Identifier: GPL-3.0-or-later
# The web build's tests: the folder web_folder makes, served on 127.0.0.1
# and opened in headless Chromium (make test-web).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(case StartAndInput DoubleDensity TripleDensity WithoutNetwork SingleFile WithoutWebAssembly)
    add_test(NAME test_web_chromium_${case}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_web.py ${CMAKE_BINARY_DIR}/web ${case} -v)
    set_tests_properties(test_web_chromium_${case} PROPERTIES LABELS web TIMEOUT 600
        ENVIRONMENT "LB_WEB_SINGLE_PAGE=${CMAKE_BINARY_DIR}/web-single/lichtbrechung.html")
endforeach()

# WebKitGTK (Safari's engine) under an Xvfb of its own: figure, mouse, keys, resize.
add_test(NAME test_web_webkit_StartAndInput
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_web_webkit.py ${CMAKE_BINARY_DIR}/web StartAndInput -v)
set_tests_properties(test_web_webkit_StartAndInput PROPERTIES LABELS web TIMEOUT 600)

# Firefox, headless over WebDriver BiDi: figure and a finger's tap and drag.
add_test(NAME test_web_firefox_StartAndTouch
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_web_firefox.py ${CMAKE_BINARY_DIR}/web StartAndTouch -v)
set_tests_properties(test_web_firefox_StartAndTouch PROPERTIES LABELS web TIMEOUT 600)

# A pupil's use: the end page, the error box, touch, the tablet's keyboard,
# the decimal comma in a browser of either language.
foreach(case EndPage MessageBox Touch TouchDoubleDensity TabletKeyboard DecimalComma DecimalCommaGerman)
    add_test(NAME test_web_chromium_${case}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_web_rows.py ${CMAKE_BINARY_DIR}/web ${case} -v)
    set_tests_properties(test_web_chromium_${case} PROPERTIES LABELS web TIMEOUT 600)
endforeach()

# The model's own tests, built for the browser.
include(${CMAKE_CURRENT_LIST_DIR}/model_tests.cmake)

# The program as a screen reader meets it: Chromium's accessibility tree.
add_test(NAME test_web_chromium_accessibility
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_web_accessibility.py ${CMAKE_BINARY_DIR}/web)
set_tests_properties(test_web_chromium_accessibility PROPERTIES LABELS web TIMEOUT 600)
