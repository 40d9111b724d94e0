# Puts a precompressed copy beside each file of the site: FILE.gz always,
# FILE.br where Debian's brotli is at hand, for servers that send them as
# they stand (nginx's gzip_static and brotli_static, Apache's MultiViews).
# cmake -DSITE=dir -DFILES="a;b" -P compress_site.cmake
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
foreach(file IN LISTS FILES)
  set(path ${SITE}/${file})
  if(NOT EXISTS ${path}.gz OR ${path} IS_NEWER_THAN ${path}.gz)
    execute_process(COMMAND ${GZIP} -9 -n -k -f ${path} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip failed on ${path}")
    endif()
  endif()
  if(BROTLI AND (NOT EXISTS ${path}.br OR ${path} IS_NEWER_THAN ${path}.br))
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${path} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli failed on ${path}")
    endif()
  endif()
endforeach()
