# veltane-gtp itself on pipes: a short conversation, --help, --version and a bad option.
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
