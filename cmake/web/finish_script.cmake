# The game's script made small and marked for compiling at once: terser
# squeezes it (the linker's own pass only strips spaces and comments), and
# the comment on its first line tells the browser that its functions run as
# the page starts, so that it compiles them all on another thread while the
# script streams in, not one by one on the page's own as each is first
# called. Run as: cmake -DTERSER=... -DSCRIPT=.../zorbelkan.js -P finish_script.cmake
execute_process(COMMAND ${TERSER} ${SCRIPT} --compress --mangle --output ${SCRIPT}.small
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "terser could not squeeze ${SCRIPT}: ${failed}")
endif()
file(READ ${SCRIPT}.small body)
file(WRITE ${SCRIPT} "//# allFunctionsCalledOnLoad\n${body}")
file(REMOVE ${SCRIPT}.small)
