# See tools/sanitize/window_leaks_off.cpp.
if(ZORBELKAN_SANITIZE AND TARGET zorbelkan)
  target_sources(zorbelkan PRIVATE ${CMAKE_SOURCE_DIR}/tools/sanitize/window_leaks_off.cpp)
endif()
