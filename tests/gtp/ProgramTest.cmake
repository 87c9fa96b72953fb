# veltane-gtp itself on pipes: a short conversation, a command file ending in quit, a line over
# the limit, --help, --version and a bad option.
# Run by CTest as: cmake -DPROGRAM=... -DVERSION=... -P ProgramTest.cmake

set(input "protocol_version\n1 name\nversion\nboardsize 3\nplay b B2\nplay w B2\nshowboard\nquit\nname\n")
set(expected "= 2\n\n=1 Veltane\n\n= ${VERSION}\n\n=\n\n=\n\n? illegal move\n\n=\n   A B C\n 3 . . .  3\n 2 . X .  2\n 1 . . .  1\n   A B C\nstones taken: black 0, white 0\n\n=\n\n")
set(file "${CMAKE_CURRENT_BINARY_DIR}/gtp-program-input.txt")
file(WRITE "${file}" "${input}")
execute_process(COMMAND "${PROGRAM}" --playouts 20 --seed 3 INPUT_FILE "${file}"
    OUTPUT_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT output STREQUAL expected)
    message(FATAL_ERROR "conversation: exit ${result}, answers:\n${output}")
endif()

# Every search before the quit runs its whole budget, as if the commands came one at a time.
file(WRITE "${file}" "boardsize 9\ngenmove b\ngenmove w\ngenmove b\nquit\n")
execute_process(COMMAND "${PROGRAM}" --playouts 50 --seed 3 --verbose INPUT_FILE "${file}"
    OUTPUT_VARIABLE output ERROR_VARIABLE log RESULT_VARIABLE result)
string(REGEX MATCHALL "playouts [0-9]+" searches "${log}")
list(LENGTH searches count)
if(NOT result EQUAL 0 OR NOT count EQUAL 3)
    message(FATAL_ERROR "command file: exit ${result}, log:\n${log}")
endif()
foreach(search IN LISTS searches)
    string(REPLACE "playouts " "" playouts "${search}")
    if(playouts LESS 50)
        message(FATAL_ERROR "command file: a search cut short:\n${log}")
    endif()
endforeach()

# A line over a megabyte is refused and skipped; quit with an argument still quits.
string(REPEAT "x" 1100000 long)
file(WRITE "${file}" "1 name\n2 name ${long}\n3 name\nquit extra\nname\n")
execute_process(COMMAND "${PROGRAM}" --random INPUT_FILE "${file}"
    OUTPUT_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT output STREQUAL "=1 Veltane\n\n?2 line too long\n\n=3 Veltane\n\n=\n\n")
    message(FATAL_ERROR "long line: exit ${result}, answers:\n${output}")
endif()

execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT output MATCHES "^usage: veltane-gtp")
    message(FATAL_ERROR "--help: exit ${result}, output:\n${output}")
endif()
execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT output STREQUAL "veltane-gtp ${VERSION}\n")
    message(FATAL_ERROR "--version: exit ${result}, output:\n${output}")
endif()
execute_process(COMMAND "${PROGRAM}" --threads 0 OUTPUT_VARIABLE output ERROR_VARIABLE error
    RESULT_VARIABLE result)
if(NOT result EQUAL 2 OR NOT error MATCHES "bad value for --threads")
    message(FATAL_ERROR "bad option: exit ${result}, error:\n${error}")
endif()
