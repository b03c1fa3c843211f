# The start-light bar on the real main window.
kartello_add_test(tst_MainAmpelHost SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MainAmpelHost.cpp
                  LIBS race_main)
target_compile_definitions(tst_MainAmpelHost PRIVATE
  KARTELLO_SOUND_DIR="${PROJECT_SOURCE_DIR}/resources/Sound")
