# Tests of the false-start dialog.
kartello_add_test(tst_fehlstdlg SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fehlstdlg.cpp
                  LIBS race_falsestart)
