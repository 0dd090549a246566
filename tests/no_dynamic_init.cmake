# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the objects of LIBRARY have initialisers that run at start-up
# (.init_array, .ctors). A constant of the model initialised that way can be
# read before it is set: Clang's optimiser folds another initialiser of the
# same file with the constant still zero (LLVM issue 116950).
execute_process(COMMAND ${OBJDUMP} -h ${LIBRARY} OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]*\n[^\n]*\\.(init_array|ctors)[^\n]*" found "${sections}")
if(found)
    message(FATAL_ERROR "dynamic initialisation in ${LIBRARY}:\n${found}")
endif()
