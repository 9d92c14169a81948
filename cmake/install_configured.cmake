# Run at install time: the manual pages and the systemd units name where gagwit is installed, so
# they are configured for the prefix of this install (`cmake --install --prefix`, or /usr in the
# packages), not for the one the build was configured with. Set by the caller: GAGWIT_SOURCE_DIR,
# GAGWIT_STAGE (a folder of the build to write in), GAGWIT_GZIP (empty: no compression) and the
# folders GAGWIT_BIN, GAGWIT_MAN and GAGWIT_DOC, relative to the prefix.
include("${GAGWIT_SOURCE_DIR}/cmake/prefixed_file.cmake")
set(GAGWIT_BINDIR "${CMAKE_INSTALL_PREFIX}/${GAGWIT_BIN}")
set(GAGWIT_DOCDIR "${CMAKE_INSTALL_PREFIX}/${GAGWIT_DOC}")
foreach(page gagwit gagwit-check gagwit-import)
  set(made "${GAGWIT_STAGE}/${page}.1")
  gagwit_prefixed_file("${GAGWIT_SOURCE_DIR}/doc/${page}.1.in" "${made}")
  if(GAGWIT_GZIP)
    # gzip -n keeps the bytes the same from build to build.
    execute_process(COMMAND "${GAGWIT_GZIP}" -9n -c "${made}" OUTPUT_FILE "${made}.gz"
                    COMMAND_ERROR_IS_FATAL ANY)
    set(made "${made}.gz")
  endif()
  file(INSTALL "${made}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${GAGWIT_MAN}/man1")
endforeach()
foreach(unit gagwit.service gagwit.timer)
  gagwit_prefixed_file("${GAGWIT_SOURCE_DIR}/contrib/${unit}.in" "${GAGWIT_STAGE}/${unit}")
  # Where systemd looks for the units of packages (/usr/lib/systemd/system) and of local installs
  # (/usr/local/lib/systemd/system); installed disabled.
  file(INSTALL "${GAGWIT_STAGE}/${unit}" DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
endforeach()
