# Run by cpack after it made the zip (CPACK_POST_BUILD_SCRIPTS): rewrites it
# with reproducible_zip.py, so that two builds of one commit give the same
# zip whatever their path, time, time zone, umask or user.
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND "${CPACK_CIPHERS_PYTHON}"
                  "${CPACK_CIPHERS_SOURCE_DIR}/packaging/reproducible_zip.py" "${zip}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
