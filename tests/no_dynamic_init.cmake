# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the objects of LIBRARY have initialisers that run at start-up
# (.init_array, .ctors). A constant of the model initialised that way can be
# read before it is set: Clang's optimiser folds another initialiser of the
# same file with the constant still zero (LLVM issue 116950).
execute_process(COMMAND ${OBJDUMP} -h ${LIBRARY} OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${LIBRARY}")
endif()
# The sanitizers add constructors of their own, with a priority in the
# section's name (.init_array.00099); a C++ initialiser has none.
string(REGEX MATCHALL "[^\n]*\n[^\n]*\\.(init_array|ctors)[ \t][^\n]*" found "${sections}")
if(found)
    message(FATAL_ERROR "dynamic initialisation in ${LIBRARY}:\n${found}")
endif()
