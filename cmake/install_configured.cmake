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
endforeach()
# The templates, an instance a board (gagwit@board1.service): the units as they are, but for their
# opening comment and their description, which names the instance.
set(template_comment_service
    "# Writes the day's joke bulletin of one board, the instance (gagwit@board1.service), with
"
    "# ${GAGWIT_BINDIR}/gagwit. Installed disabled: give each instance the board's User=,
"
    "# WorkingDirectory=, GAGWIT_CONFIG and ReadWritePaths= in a drop-in of its own
"
    "# (systemctl edit gagwit@board1.service), then enable its timer
"
    "# (systemctl enable --now gagwit@board1.timer).
")
set(template_comment_timer
    "# Runs gagwit@INSTANCE.service, the board of the same instance, every day at five past
"
    "# midnight, and at the next boot after a missed day. Installed disabled.
")
foreach(kind service timer)
  file(READ "${GAGWIT_STAGE}/gagwit.${kind}" unit)
  string(FIND "${unit}" "[Unit]" start)
  string(SUBSTRING "${unit}" ${start} -1 unit)
  string(REGEX REPLACE "\nDescription=([^\n]*)" "\nDescription=\\1, for %i" unit "${unit}")
  string(JOIN "" comment ${template_comment_${kind}})
  file(WRITE "${GAGWIT_STAGE}/gagwit@.${kind}" "${comment}${unit}")
endforeach()
foreach(unit gagwit.service gagwit.timer gagwit@.service gagwit@.timer)
  # Where systemd looks for the units of packages (/usr/lib/systemd/system) and of local installs
  # (/usr/local/lib/systemd/system); installed disabled.
  file(INSTALL "${GAGWIT_STAGE}/${unit}" DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
endforeach()
