# Writes `destination` from `source` with @GAGWIT_BINDIR@ and @GAGWIT_DOCDIR@ replaced by the
# variables of those names, and nothing else: the pages hold @CLS@ and @MORE@ as they are.
function(gagwit_prefixed_file source destination)
  file(READ "${source}" text)
  string(REPLACE [[@GAGWIT_BINDIR@]] "${GAGWIT_BINDIR}" text "${text}")
  string(REPLACE [[@GAGWIT_DOCDIR@]] "${GAGWIT_DOCDIR}" text "${text}")
  file(WRITE "${destination}" "${text}")
endfunction()
