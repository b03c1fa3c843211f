# The prefix's folders (GNUInstallDirs: bin, share, ...) and the headers the
# sources take from the build: the version, and where an installation puts
# the program and its read-only assets, so that an installed copy knows
# itself (src/app/DataLocation).
include(GNUInstallDirs)

set(KARTELLO_INSTALL_ASSETDIR "${CMAKE_INSTALL_DATADIR}/kartello")
set(KARTELLO_INSTALL_FULL_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}")
set(KARTELLO_INSTALL_FULL_ASSETDIR "${CMAKE_INSTALL_FULL_DATADIR}/kartello")

set(KARTELLO_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
configure_file(${CMAKE_CURRENT_LIST_DIR}/KartelloVersion.h.in
               ${KARTELLO_GENERATED_DIR}/KartelloVersion.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/KartelloInstallDirs.h.in
               ${KARTELLO_GENERATED_DIR}/KartelloInstallDirs.h @ONLY)
# Only the files that include them see the generated headers: a new include
# path on every target would change every compile line and empty the cache.
#   set_source_files_properties(X.cpp PROPERTIES INCLUDE_DIRECTORIES ${KARTELLO_GENERATED_DIR})
