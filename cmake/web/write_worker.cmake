# Writes the site's service worker (SITE/sw.js) from its template: the files
# it keeps, and a build name made of their contents, so that any change of a
# file makes a new worker with a cache of its own.
# cmake -DSITE=dir -DTEMPLATE=sw.js.in -DFILES="a;b" -P write_worker.cmake
set(digests "")
set(ZORBELKAN_FILES "  './',\n")
foreach(file IN LISTS FILES)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND ZORBELKAN_FILES "  './${file}',\n")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 ZORBELKAN_BUILD)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
