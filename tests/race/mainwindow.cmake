# Tests of the main window, its race state and the live standings.
kartello_add_test(tst_Standings SOURCES tst_Standings.cpp LIBS race_core)
kartello_add_test(tst_RaceState SOURCES tst_RaceState.cpp LIBS race_core)
kartello_add_test(tst_LaneLayout SOURCES tst_LaneLayout.cpp LIBS race_core)
kartello_add_test(tst_TForm1 SOURCES tst_TForm1.cpp LIBS race_main)
# The window's tests play the program's own sound files (into a recorder).
target_compile_definitions(tst_TForm1 PRIVATE
  KARTELLO_SOUND_DIR="${PROJECT_SOURCE_DIR}/resources/Sound")

# A whole training in the window, driven by keys, passes and a manual clock.
kartello_add_test(tst_Training SOURCES tst_Training.cpp LIBS race_main)
target_compile_definitions(tst_Training PRIVATE
  KARTELLO_SOUND_DIR="${PROJECT_SOURCE_DIR}/resources/Sound")
