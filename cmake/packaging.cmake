# How gagwit is installed and packaged (cpack -G DEB in the build folder).

include(GNUInstallDirs)
install(TARGETS gagwit gagwit-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES doc/gagwit.1 doc/gagwit-check.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES doc/bulletin.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)  # the README's picture
install(FILES examples/gagwit.cfg examples/jokes.dat DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES contrib/gagwit.service contrib/gagwit.timer DESTINATION ${CMAKE_INSTALL_DOCDIR}/contrib)

set(CPACK_PACKAGE_NAME gagwit)
set(CPACK_PACKAGE_VENDOR "The Gagwit developers")
set(CPACK_PACKAGE_CONTACT "The Gagwit developers <dev@gagwit.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "joke of the day bulletin for BBS software")
set(CPACK_PACKAGE_DESCRIPTION "Gagwit picks one joke at random from a joke collection and writes it
into a plain and an ANSI colour display file, framed by the @CLS@ and @MORE@
tokens, for BBS software to show to its callers. It is meant to run once a day.
gagwit-check checks a configuration as a run reads it, without writing.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Gagwit developers <dev@gagwit.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
