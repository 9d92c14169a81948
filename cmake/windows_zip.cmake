# The Windows download, included by packaging.cmake in a Windows build: a zip of one folder with
# gagwit.exe, gagwit-check.exe and gagwit-import.exe, README.txt (plain text for Windows, CR LF line ends), an
# example that runs from the unpacked folder, the notes, and the manual pages as text, rendered
# with mandoc where the build machine has it.
install(TARGETS gagwit gagwit-check gagwit-import RUNTIME DESTINATION .)
# The example runs from the unpacked folder, as README.txt has it: its configuration is the
# examples' one with its file names (lines 2, 5 and 6) in the example folder.
add_custom_command(OUTPUT example/gagwit.cfg
                   COMMAND ${CMAKE_COMMAND} -E make_directory example
                   COMMAND sed -e "2s/^/example\\\\/" -e "5,6s/^/example\\\\/"
                           ${CMAKE_SOURCE_DIR}/examples/gagwit.cfg > example/gagwit.cfg
                   DEPENDS examples/gagwit.cfg VERBATIM)
add_custom_target(gagwit_windows_example ALL DEPENDS example/gagwit.cfg)
install(FILES ${CMAKE_BINARY_DIR}/example/gagwit.cfg examples/jokes.dat DESTINATION example)
install(FILES doc/copyright DESTINATION . RENAME COPYRIGHT.txt)
install(FILES doc/reliability.md doc/performance.md doc/building.md doc/boards.md DESTINATION doc)  # LF line ends: short enough

# Text files with CR LF line ends, as Notepad and DOS-era tools show them; made with sed, since a
# Windows download is made on a build machine of another kind.
add_custom_command(OUTPUT README.txt
                   COMMAND sed -e "s/$/\\r/" ${CMAKE_SOURCE_DIR}/doc/README-windows.txt > README.txt
                   DEPENDS doc/README-windows.txt VERBATIM)
add_custom_command(OUTPUT gagwit-daily.cmd
                   COMMAND sed -e "s/$/\\r/" ${CMAKE_SOURCE_DIR}/contrib/gagwit-daily.cmd > gagwit-daily.cmd
                   DEPENDS contrib/gagwit-daily.cmd VERBATIM)
add_custom_target(gagwit_readme_text ALL DEPENDS README.txt gagwit-daily.cmd)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/gagwit-daily.cmd DESTINATION .)

find_program(GAGWIT_MANDOC mandoc)
if(GAGWIT_MANDOC)
  foreach(page gagwit gagwit-check gagwit-import)
    # Plain text: mandoc's overstrikes for bold and underline taken out, CR LF line ends.
    add_custom_command(OUTPUT ${page}.txt
                       COMMAND sh -c "\"$1\" -T ascii \"$2\" | sed -e 's/.\\x08//g' -e 's/$/\\r/' > \"$3\""
                               sh ${GAGWIT_MANDOC} ${CMAKE_BINARY_DIR}/${page}.1 ${page}.txt
                       DEPENDS ${CMAKE_BINARY_DIR}/${page}.1 VERBATIM)
    list(APPEND GAGWIT_TEXT_PAGES ${CMAKE_BINARY_DIR}/${page}.txt)
  endforeach()
  add_custom_target(gagwit_text_pages ALL DEPENDS ${GAGWIT_TEXT_PAGES})
  install(FILES ${GAGWIT_TEXT_PAGES} DESTINATION .)
else()
  message(STATUS "mandoc was not found: the Windows zip has no manual pages")
endif()

set(CPACK_PACKAGE_NAME gagwit)
set(CPACK_PACKAGE_VENDOR "The Gagwit developers")
set(CPACK_PACKAGE_FILE_NAME gagwit-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
include(CPack)
