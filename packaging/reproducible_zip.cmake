# Run by cpack after it made the zip (CPACK_POST_BUILD_SCRIPTS): rewrites it
# with reproducible_zip.py, stamped with SOURCE_DATE_EPOCH, else the time
# of the source tree's last commit, so that two builds of one commit give
# the same zip whatever their path, time, time zone, umask or user.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND git -C "${CPACK_CIPHERS_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR epoch STREQUAL "")
    set(epoch 0)
  endif()
endif()
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND "${CPACK_CIPHERS_PYTHON}"
                  "${CPACK_CIPHERS_SOURCE_DIR}/packaging/reproducible_zip.py" "${zip}" "${epoch}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
