# The script tests of the top-10 table: they need root for players, mounts and
# full disks, and report "skipped" (77) without it.
function(zorbelkan_scores_tests)
  foreach(name shared_tables_test closed_descriptors_test)
    if(TEST ${name})
      set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorbelkan_scores_tests)
