# cmake -DTOOL=PROGRAM -DOPTION=OPTION -DOUTPUT=FILE -P WriteToolOutput.cmake
# Writes what `PROGRAM OPTION` prints into FILE; fails when the program does.
execute_process(COMMAND ${TOOL} ${OPTION}
    OUTPUT_FILE ${OUTPUT}.part
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE ${OUTPUT}.part)
    message(FATAL_ERROR "${TOOL} ${OPTION} failed: ${status}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
