kartello_add_test(tst_soundplayer SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_soundplayer.cpp
                  LIBS race_sound)
# The shipped sound files are checked where they live in the source tree.
target_compile_definitions(tst_soundplayer PRIVATE
  KARTELLO_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
