kartello_add_test(tst_soundplayer SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_soundplayer.cpp
                  LIBS race_sound)
# The shipped files are checked where they live in the source tree.
kartello_add_test(tst_assets SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_assets.cpp
                  LIBS race_sound race_pictures Qt6::Gui)
foreach(t tst_soundplayer tst_assets)
  target_compile_definitions(${t} PRIVATE KARTELLO_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
endforeach()
