# SPDX-License-Identifier: GPL-3.0-or-later
# The browser: the folder a web server serves, in web/ of the build folder
# (target web_folder, make web), and beside it the page as one file that a
# browser opens from disk: the same program linked with its module inside
# its JavaScript.
qt_add_executable(lichtbrechung_single ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/command_line.cpp)
target_compile_definitions(lichtbrechung_single PRIVATE LICHTBRECHUNG_VERSION="${PROJECT_VERSION}")
target_link_libraries(lichtbrechung_single PRIVATE window lb_warnings)
target_link_options(lichtbrechung_single PRIVATE "SHELL:-s SINGLE_FILE=1")
# The start script knows one entry for both.
set_target_properties(lichtbrechung lichtbrechung_single PROPERTIES QT_WASM_EXPORT_NAME lichtbrechung_entry)

set(LB_WEB_SOURCES index.html start.js sw.js manifest.webmanifest make-folder.sh single_page.py)
list(TRANSFORM LB_WEB_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# What the page shows once the program has ended (EndProgram).
set(LB_END_PAGE ${PROJECT_SOURCE_DIR}/platform/web/end_page.js)
set(LB_SINGLE_PAGE ${CMAKE_BINARY_DIR}/web-single/lichtbrechung.html)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web/index.html ${LB_SINGLE_PAGE}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/make-folder.sh ${CMAKE_CURRENT_LIST_DIR} $<TARGET_FILE_DIR:lichtbrechung>
            ${CMAKE_BINARY_DIR}/web ${LB_END_PAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-single
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/single_page.py ${CMAKE_BINARY_DIR}/web/index.html
            ${CMAKE_CURRENT_LIST_DIR}/start.js ${LB_END_PAGE} $<TARGET_FILE_DIR:lichtbrechung>/qtloader.js
            $<TARGET_FILE_DIR:lichtbrechung_single>/lichtbrechung_single.js
            ${CMAKE_CURRENT_SOURCE_DIR}/data/lichtbrechung.svg ${LB_SINGLE_PAGE}
    DEPENDS lichtbrechung lichtbrechung_single ${LB_WEB_SOURCES} ${LB_END_PAGE} ${CMAKE_CURRENT_SOURCE_DIR}/data/lichtbrechung.svg
    VERBATIM)
add_custom_target(web_folder DEPENDS ${CMAKE_BINARY_DIR}/web/index.html ${LB_SINGLE_PAGE})
