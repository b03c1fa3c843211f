# What `cmake --install` lays out under the prefix, and the Debian package
# CPack makes of the same tree (scripts/package builds it):
#   bin/kartello                                  the program (stripped in the package)
#   share/kartello/{Sound,Manual,logo.x}          read-only assets (DataLocation)
#   share/applications/kartello.desktop           the menu entry
#   share/icons/hicolor/{scalable,256x256}/apps/  the icon, SVG and PNG
#   share/metainfo/kartello.metainfo.xml          AppStream
#   share/man/man1/kartello.1.gz, share/doc/kartello/{copyright,changelog.gz}
# Everything the program writes goes to the user's data folder, never here.

set(KARTELLO_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
# The date of this version's entry in packaging/changelog (AppStream's release).
set(KARTELLO_RELEASE_DATE "2026-12-13")
# Folders the install creates get the permissions Debian expects, whatever
# the umask of the machine that builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS kartello RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/Sound ${PROJECT_SOURCE_DIR}/resources/Manual
        DESTINATION ${KARTELLO_INSTALL_ASSETDIR}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${PROJECT_SOURCE_DIR}/resources/logo.x DESTINATION ${KARTELLO_INSTALL_ASSETDIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(FILES ${KARTELLO_PACKAGING_DIR}/kartello.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KARTELLO_PACKAGING_DIR}/icons/kartello.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${KARTELLO_PACKAGING_DIR}/icons/kartello-256.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME kartello.png)

set(_gen ${PROJECT_BINARY_DIR}/packaging)
configure_file(${KARTELLO_PACKAGING_DIR}/kartello.metainfo.xml ${_gen}/kartello.metainfo.xml
               @ONLY)
install(FILES ${_gen}/kartello.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go compressed, without a time stamp in
# the gzip header (the same source gives the same package).
find_program(KARTELLO_GZIP gzip REQUIRED)
configure_file(${KARTELLO_PACKAGING_DIR}/kartello.1 ${_gen}/kartello.1 @ONLY)
configure_file(${KARTELLO_PACKAGING_DIR}/changelog ${_gen}/changelog COPYONLY)
add_custom_command(
  OUTPUT ${_gen}/kartello.1.gz ${_gen}/changelog.gz
  COMMAND ${KARTELLO_GZIP} -9nf -k ${_gen}/kartello.1 ${_gen}/changelog
  DEPENDS ${_gen}/kartello.1 ${_gen}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(kartello_package_docs ALL DEPENDS ${_gen}/kartello.1.gz ${_gen}/changelog.gz)
install(FILES ${_gen}/kartello.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian's folder is named after the package (GNUInstallDirs would take the
# project's name, "Kartello").
install(FILES ${KARTELLO_PACKAGING_DIR}/copyright ${_gen}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kartello)

# ------------------------------------------------------------------ CPack

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kartello)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kartello developers")
set(CPACK_PACKAGE_CONTACT "The Kartello developers <kartello@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lap counting and race management for slot-car tracks")
set(CPACK_PACKAGE_DESCRIPTION
    "Kartello runs the races on a slot-car track with one to eight lanes. A
lap-counting box on a serial port reports every car that crosses its lane
sensor; Kartello counts and times the laps and shows the live race (lanes,
clock, positions, start lights). It runs training, tournaments and heats with
lane rotation and false-start detection, stores the results in SQLite or on a
PostgreSQL club server, prints reports and speaks German and English.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # kartello_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, found by dpkg-shlibdeps ...
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ... and what no library scan finds: the plug-ins Qt loads at run time.
# The JPEG and X11 plug-ins come with libqt6gui6, the GStreamer back end of Qt
# Multimedia with libqt6multimedia6 (both linked); GStreamer needs its own
# plug-ins to play the WAV cues.
set(_kartello_runtime
    libqt6sql6-sqlite libqt6sql6-psql
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    fonts-liberation)
set(_kartello_recommends qt6-translations-l10n qt6-wayland)
# Spoken announcements: Qt's speech-dispatcher plug-in, and voices for it,
# when the program links Qt TextToSpeech (found through its static libraries).
function(kartello_links_library target library result)
  set(seen "")
  set(todo ${target})
  set(found OFF)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} LINK_LIBRARIES)
    get_target_property(ilibs ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS libs ilibs)
      if(l STREQUAL library)
        set(found ON)
      elseif(l AND NOT l MATCHES "^Qt6::|NOTFOUND$|^\\$<")
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()
kartello_links_library(kartello Qt6::TextToSpeech _kartello_speaks)
if(_kartello_speaks)
  list(APPEND _kartello_runtime qt6-speech-speechd-plugin)
  list(APPEND _kartello_recommends speech-dispatcher speech-dispatcher-espeak-ng)
endif()
list(JOIN _kartello_runtime ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN _kartello_recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
include(CPack)
