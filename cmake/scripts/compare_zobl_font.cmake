# Test step: make zobl.fnt from its art and compare it with the committed file.
execute_process(COMMAND ${MAKE_FONT} ${ART} ${FRESH} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "make_font failed on ${ART}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FRESH} ${COMMITTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} does not match ${ART}; build zobl_font_update")
endif()
