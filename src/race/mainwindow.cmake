# Main window, race state and live standings.
# The rules without windows go into race_core so their tests need no widgets.
target_sources(race_core PRIVATE
  LaneLayout.cpp LaneLayout.h
  RaceState.cpp RaceState.h
  Standings.cpp Standings.h
)

# race_main: the main window with everything it owns, the language choice of
# the first start, the translations and the pictures of the race display.
add_library(race_main STATIC
  TForm1.cpp TForm1Race.cpp TForm1Training.cpp TForm1.h
  TElasticForm.cpp TElasticForm.h
  TShape.cpp TShape.h
  Translations.cpp Translations.h
  ${PROJECT_SOURCE_DIR}/src/dialogs/TLangDlg.cpp
  ${PROJECT_SOURCE_DIR}/src/dialogs/TLangDlg.h
)
target_include_directories(race_main PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                                            ${PROJECT_SOURCE_DIR}/src/dialogs)
target_link_libraries(race_main PUBLIC race_core race_ui race_sound link_core db_ui dialogs_ui
                                       Qt6::Widgets)
target_link_libraries(race_main PUBLIC admin_ui)

set(_kartello_res ${PROJECT_SOURCE_DIR}/resources)
set_source_files_properties(${_kartello_res}/logo.x PROPERTIES QT_RESOURCE_ALIAS logo.jpg)
foreach(_pic background.png leader.png bestlap.png)
  set_source_files_properties(${_kartello_res}/pictures/${_pic}
                              PROPERTIES QT_RESOURCE_ALIAS ${_pic})
endforeach()
qt_add_resources(race_main "race_pictures" PREFIX "/pictures" FILES
  ${_kartello_res}/logo.x
  ${_kartello_res}/pictures/background.png
  ${_kartello_res}/pictures/leader.png
  ${_kartello_res}/pictures/bestlap.png
)

# German is the language of the source texts; English is compiled in.
# race_main_lupdate refreshes the .ts file from every source of the program.
file(GLOB_RECURSE _kartello_tr_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
qt_add_translations(race_main
  TS_FILES ${_kartello_res}/translations/kartello_en.ts
  SOURCES ${_kartello_tr_sources}
  RESOURCE_PREFIX "/i18n"
  LUPDATE_OPTIONS -no-obsolete -locations none -source-language de -target-language en
)
