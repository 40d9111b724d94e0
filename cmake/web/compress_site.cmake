# Puts a precompressed copy beside each file of the site: FILE.gz always,
# FILE.br where Debian's brotli is at hand, for servers that send them as
# they stand (nginx's gzip_static and brotli_static, Apache's MultiViews).
# The .gz copies come from zopfli, whose gzip files any browser reads and
# which are some 5% smaller than gzip -9's (tools/ensure-deps.sh --web
# installs it); without it, from gzip -9.
# cmake -DSITE=dir -DFILES="a;b" -P compress_site.cmake
find_program(ZOPFLI zopfli)
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
if(NOT ZOPFLI)
  message(STATUS "zopfli not found: the site's .gz copies come from gzip -9, and are larger")
endif()
foreach(file IN LISTS FILES)
  set(path ${SITE}/${file})
  if(NOT EXISTS ${path}.gz OR ${path} IS_NEWER_THAN ${path}.gz)
    if(ZOPFLI)
      # zopfli writes no name and no time into the header, as gzip -n.
      execute_process(COMMAND ${ZOPFLI} -c ${path} OUTPUT_FILE ${path}.gz RESULT_VARIABLE failed)
    else()
      execute_process(COMMAND ${GZIP} -9 -n -k -f ${path} RESULT_VARIABLE failed)
    endif()
    if(failed)
      message(FATAL_ERROR "compressing ${path} failed")
    endif()
  endif()
  if(BROTLI AND (NOT EXISTS ${path}.br OR ${path} IS_NEWER_THAN ${path}.br))
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${path} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli failed on ${path}")
    endif()
  endif()
endforeach()
