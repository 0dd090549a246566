# SPDX-License-Identifier: GPL-3.0-or-later
# The model's QtTest programs built for the browser from the same sources
# and tables as on Linux, each run in headless Chromium (run_qtest.py):
# QtTest's output comes through the console, a failure there fails the test.
find_package(Qt6 REQUIRED COMPONENTS Test)
set(LB_WEB_QTEST_DIR ${CMAKE_BINARY_DIR}/web-qtest)
add_custom_target(web_model_tests)
configure_file(${CMAKE_CURRENT_LIST_DIR}/qtest.html ${LB_WEB_QTEST_DIR}/qtest.html COPYONLY)

# One QtTest program of the model for the browser; SOURCE in tests/.
function(lb_web_model_test name)
    cmake_parse_arguments(T "" "SOURCE" "LIBS" ${ARGN})
    if(NOT T_SOURCE)
        set(T_SOURCE ${PROJECT_SOURCE_DIR}/tests/${name}.cpp)
    endif()
    qt_add_executable(web_${name} ${T_SOURCE})
    target_link_libraries(web_${name} PRIVATE model Qt6::Test lb_warnings lb_exact_float ${T_LIBS})
    target_include_directories(web_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(web_${name} PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${LB_WEB_QTEST_DIR}
        QT_WASM_EXPORT_NAME ${name}_entry)
    add_dependencies(web_model_tests web_${name})
    add_test(NAME test_web_model_${name}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_qtest.py ${LB_WEB_QTEST_DIR} ${name})
    # A sweep can keep quiet for a while on a slow machine: the guard against
    # a browser that never answers waits longer here.
    set_tests_properties(test_web_model_${name} PROPERTIES LABELS web TIMEOUT 900 ENVIRONMENT LB_WEB_GIVE_UP_S=600)
endfunction()

foreach(name test_frames test_ext_trig test_refraction test_arcs test_number_text)
    lb_web_model_test(${name})
endforeach()

# Thousands of figures against the results x86 gave (tests/model_sweep.txt).
lb_web_model_test(test_model_sweep)
qt_add_resources(web_test_model_sweep model_sweep_table PREFIX / BASE ${PROJECT_SOURCE_DIR}/tests
    FILES ${PROJECT_SOURCE_DIR}/tests/model_sweep.txt)

# The extended type against what x87 gave for test_extended's cases
# (tests/extended_table.txt): test_extended itself needs x87 beside it.
lb_web_model_test(test_extended_table)
qt_add_resources(web_test_extended_table extended_table PREFIX / BASE ${PROJECT_SOURCE_DIR}/tests
    FILES ${PROJECT_SOURCE_DIR}/tests/extended_table.txt)
