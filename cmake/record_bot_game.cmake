# The bot's game as a sim script, for the Windows sim to replay
# (tools/windows_test.sh): `cmake --build build --target record_bot_game`.
if(BUILD_TESTING)
  add_executable(record_bot_game EXCLUDE_FROM_ALL tools/record_bot_game.cpp tests/support/bot.cpp
                                 tests/support/sim_session.cpp)
  target_include_directories(record_bot_game PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(record_bot_game PRIVATE
    ZORBELKAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZORBELKAN_BINARY_DIR="${CMAKE_BINARY_DIR}"
    ZORBELKAN_SIM="$<TARGET_FILE:zorbelkan-sim>")
  add_dependencies(record_bot_game zorbelkan-sim)
endif()
