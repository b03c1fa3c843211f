# The start-light bar, driven through a recording host and the real false-start dialog.
kartello_add_test(tst_ampel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ampel.cpp
                  LIBS link_ampel race_falsestart)
