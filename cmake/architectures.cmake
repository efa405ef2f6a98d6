# Reads the table of Linux architectures, architectures.txt beside this
# file, for CMake: ciphers_architecture(ARCH) sets, in the caller's scope,
# CIPHERS_ARCH_FOUND, whether ARCH is a row of it; CIPHERS_ARCH_<COLUMN>,
# that row's value of each column but the last, which alone may hold
# spaces ("-" as empty); and CIPHERS_ARCH_NAMES, every row's name.
function(ciphers_architecture arch)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/architectures.txt table
    REGEX "^[^#]*[^ #]")
  list(POP_FRONT table header)
  string(REGEX MATCHALL "[^ ]+" columns "${header}")
  list(LENGTH columns count)
  math(EXPR before_last "${count} - 2")
  set(names "")
  set(found FALSE)
  foreach(row IN LISTS table)
    string(REGEX MATCHALL "[^ ]+" fields "${row}")
    list(GET fields 0 name)
    list(APPEND names ${name})
    if(name STREQUAL "${arch}")
      set(found TRUE)
      foreach(at RANGE 0 ${before_last})
        list(GET columns ${at} column)
        list(GET fields ${at} value)
        if(value STREQUAL "-")
          set(value "")
        endif()
        string(TOUPPER ${column} column)
        set(CIPHERS_ARCH_${column} "${value}" PARENT_SCOPE)
      endforeach()
    endif()
  endforeach()
  set(CIPHERS_ARCH_FOUND ${found} PARENT_SCOPE)
  set(CIPHERS_ARCH_NAMES "${names}" PARENT_SCOPE)
endfunction()
