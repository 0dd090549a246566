# SPDX-License-Identifier: GPL-3.0-or-later
# The browser: the folder a web server serves, in web/ of the build folder
# (target web_folder, make web).
set(LB_WEB_SOURCES index.html start.js sw.js manifest.webmanifest make-folder.sh)
list(TRANSFORM LB_WEB_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web/index.html
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/make-folder.sh ${CMAKE_CURRENT_LIST_DIR} $<TARGET_FILE_DIR:lichtbrechung>
            ${CMAKE_BINARY_DIR}/web
    DEPENDS lichtbrechung ${LB_WEB_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/data/lichtbrechung.svg VERBATIM)
add_custom_target(web_folder DEPENDS ${CMAKE_BINARY_DIR}/web/index.html)
