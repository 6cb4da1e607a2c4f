# kavelin_add_resources(TARGET program FOLDER dir): the program's main bundle. Copies dir to
# "<program>.resources" next to the program, and again whenever a file in it changes, is added
# or is removed, so the copy never keeps a file the folder no longer has. A folder that does not
# exist yet gives an empty bundle.
function(kavelin_add_resources)
  cmake_parse_arguments(ARG "" "TARGET;FOLDER" "" ${ARGN})
  get_target_property(_name ${ARG_TARGET} OUTPUT_NAME)
  if(NOT _name)
    set(_name ${ARG_TARGET})
  endif()
  set(_bundle ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${_name}.resources)
  set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}.resources.stamp)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${ARG_FOLDER}/*)
  set(_copy)
  if(EXISTS ${ARG_FOLDER})
    set(_copy COMMAND ${CMAKE_COMMAND} -E copy_directory ${ARG_FOLDER} ${_bundle})
  endif()
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${_bundle}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_bundle}
    ${_copy}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_files}
    COMMENT "Copying the resources of ${_name}"
    VERBATIM)
  add_custom_target(${ARG_TARGET}_resources DEPENDS ${_stamp})
  add_dependencies(${ARG_TARGET} ${ARG_TARGET}_resources)
endfunction()
