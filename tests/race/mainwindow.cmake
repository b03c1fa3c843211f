# Tests of the main window, its race state and the live standings.
kartello_add_test(tst_Standings SOURCES tst_Standings.cpp LIBS race_core)
kartello_add_test(tst_RaceState SOURCES tst_RaceState.cpp LIBS race_core)
kartello_add_test(tst_LaneLayout SOURCES tst_LaneLayout.cpp LIBS race_core)
