# How gagwit is installed and packaged (cpack -G DEB or -G RPM in the build folder).

# The packages' maintainer is for a packager to set, as "Name <address>": lintian refuses the
# project's name alone.
set(GAGWIT_PACKAGE_MAINTAINER "Gagwit" CACHE STRING "The packages' maintainer: Name <address>")
configure_file(doc/changelog.in changelog @ONLY)

include(GNUInstallDirs)
# The manual pages as this build's prefix has them, for linting and for the Windows download; an
# install configures them again for its own prefix.
set(GAGWIT_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}")
set(GAGWIT_DOCDIR "${CMAKE_INSTALL_FULL_DOCDIR}")
include(cmake/prefixed_file.cmake)
foreach(page gagwit gagwit-check gagwit-import)
  gagwit_prefixed_file(${CMAKE_SOURCE_DIR}/doc/${page}.1.in ${CMAKE_BINARY_DIR}/${page}.1)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS doc/gagwit.1.in
                                                              doc/gagwit-check.1.in
                                                              doc/gagwit-import.1.in)
if(WIN32)
  # The Windows download (cpack -G ZIP): the programs, a README that Notepad opens, the examples
  # and the manual pages as text, all in one folder.
  include(cmake/windows_zip.cmake)
  return()
endif()
install(TARGETS gagwit gagwit-check gagwit-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The changelog goes compressed, as distributions ship it; gzip -n keeps the bytes the same from
# build to build. The manual pages and the systemd units are configured for the install's prefix
# as it is installed.
find_program(GAGWIT_GZIP gzip)
if(GAGWIT_GZIP)
  add_custom_command(OUTPUT changelog.gz
                     COMMAND ${GAGWIT_GZIP} -9n -c ${CMAKE_BINARY_DIR}/changelog > changelog.gz
                     DEPENDS ${CMAKE_BINARY_DIR}/changelog VERBATIM)
  add_custom_target(gagwit_compressed_docs ALL DEPENDS changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${CMAKE_BINARY_DIR}/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(CODE "
  set(GAGWIT_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(GAGWIT_STAGE \"${CMAKE_BINARY_DIR}/installed\")
  set(GAGWIT_GZIP \"${GAGWIT_GZIP}\")
  set(GAGWIT_BIN \"${CMAKE_INSTALL_BINDIR}\")
  set(GAGWIT_MAN \"${CMAKE_INSTALL_MANDIR}\")
  set(GAGWIT_DOC \"${CMAKE_INSTALL_DOCDIR}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/install_configured.cmake\")")
install(FILES README.md doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A static position-independent program looks to lintian like a shared library without its
# prerequisites; the override says so in the package.
install(FILES cmake/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME gagwit)
# The README's picture and the notes it links to.
install(FILES doc/bulletin.png doc/reliability.md doc/performance.md doc/building.md doc/boards.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)
install(FILES examples/gagwit.cfg examples/jokes.dat DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME gagwit)
set(CPACK_PACKAGE_VENDOR "The Gagwit developers")
set(CPACK_PACKAGE_CONTACT "${GAGWIT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "joke of the day bulletin for BBS software")
set(CPACK_PACKAGE_DESCRIPTION "Gagwit picks one joke at random from a joke collection and writes it
into a plain and an ANSI colour display file, framed by the @CLS@ and @MORE@
tokens, for BBS software to show to its callers. It is meant to run once a day.
gagwit-check checks a configuration as a run reads it, without writing;
gagwit-import makes a joke collection of fortune files and other text.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GAGWIT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # dpkg names this machine's architecture: a cross build's package is for its target's. Its
  # programs are static, and this machine's tools cannot read the target's libraries anyway.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "arm")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
endif()
set(CPACK_RPM_PACKAGE_LICENSE "Free to use, copy and share")
set(CPACK_RPM_PACKAGE_GROUP "Applications/Communications")
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
