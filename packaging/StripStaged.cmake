# Run by cpack after it has installed (and stripped) the files it packs: the reader loses the
# compiler's .comment and .note sections too, as Debian's own stripping does.
find_program(tav_strip NAMES strip REQUIRED)
file(GLOB_RECURSE tav_staged_programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program ${tav_staged_programs})
  execute_process(COMMAND ${tav_strip} --remove-section=.comment --remove-section=.note ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
