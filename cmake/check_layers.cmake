# Checks the layering of src/ (cmake -DSOURCE_DIR=... -P check_layers.cmake). Each folder includes
# its own headers and those of the folders it names below, nothing else; the three programs'
# folders (run, check, import) include none of each other's. The C and C++ standard headers are
# open to all, in their C++ names, but for files and signals, which go through the system seam;
# only src/os includes a header of the operating system, and only those it names; the vector
# instructions' headers are for the folders whose units use them. Tests and src/testing are not
# checked: a test may include what it tests, wherever it is.

cmake_policy(SET CMP0057 NEW)

# The folders each folder may include.
set(uses_base "")
set(uses_os base)
set(uses_text base os)
set(uses_jokes base os text)
set(uses_display base os text jokes)
set(uses_console base os text)
set(uses_steps base os text jokes display console)
set(uses_run base os text jokes display console steps)
set(uses_check base os text jokes display console steps)
set(uses_import base os text jokes display console)

set(standard_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfloat charconv chrono
  cinttypes climits clocale cmath compare complex concepts condition_variable coroutine cstdarg
  cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution
  format forward_list functional initializer_list iomanip ios iosfwd iostream istream iterator
  latch limits list locale map memory memory_resource mutex new numbers numeric optional ostream
  queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location
  span sstream stack stdexcept stop_token streambuf string string_view syncstream system_error
  thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray
  variant vector version)
set(vector_headers emmintrin.h immintrin.h arm_neon.h)
set(vector_folders base text jokes)
set(system_headers
  bcrypt.h dirent.h fcntl.h grp.h io.h linux/openat2.h poll.h psapi.h signal.h stdio.h
  sys/auxv.h sys/file.h sys/mman.h sys/platform/x86.h sys/random.h sys/stat.h sys/syscall.h
  sys/types.h sys/wait.h unistd.h windows.h csignal filesystem fstream)
set(folders base os text jokes display console steps run check import)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.cc ${SOURCE_DIR}/src/*.h)
set(faults "")
foreach(source ${sources})
  if(source MATCHES "^testing/" OR source MATCHES "_test\\.cc$")
    continue()
  endif()
  string(REGEX MATCH "^[a-z]+" folder ${source})
  if(NOT folder IN_LIST folders)
    list(APPEND faults "${source}: a folder the layering does not name")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${source} includes REGEX "^#include ")
  foreach(line ${includes})
    set(allowed FALSE)
    if(line MATCHES "^#include \"([a-z]+)/")
      if(CMAKE_MATCH_1 STREQUAL folder OR CMAKE_MATCH_1 IN_LIST uses_${folder})
        set(allowed TRUE)
      endif()
    elseif(line MATCHES "^#include <([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(header IN_LIST system_headers)
        if(folder STREQUAL "os")
          set(allowed TRUE)
        endif()
      elseif(header IN_LIST standard_headers)
        set(allowed TRUE)
      elseif(header IN_LIST vector_headers AND folder IN_LIST vector_folders)
        set(allowed TRUE)
      endif()
    endif()
    if(NOT allowed)
      list(APPEND faults "${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "includes against the layering:\n  ${shown}")
endif()
