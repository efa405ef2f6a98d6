# Run by cpack before it zips: every file it is about to pack gets one
# fixed time stamp (SOURCE_DATE_EPOCH if set, else 2000-01-01).
set(stamp 946684800)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(stamp $ENV{SOURCE_DATE_EPOCH})
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(file IN LISTS files)
  execute_process(COMMAND touch -h -d @${stamp} ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
