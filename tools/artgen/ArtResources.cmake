# jv_add_art(<target> SET <set> FILES <module>/<type>/<name> ... [DEPENDS <file> ...])
# Runs artgen for one art set at build time, into <binary dir>/art/<set>, and compiles the
# listed files into <target> as Qt resources ":/<module>/<type>/<name>". DEPENDS: source files
# the set is drawn from.
function(jv_add_art target)
  cmake_parse_arguments(A "" "SET" "FILES;DEPENDS" ${ARGN})
  # Targets of one folder share a set's drawing when they list the same files; one that lists
  # others gets a drawing of its own, as a file has one rule that makes it.
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/art/${A_SET})
  get_directory_property(drawn JV_ART_${A_SET})
  if(drawn AND NOT drawn STREQUAL "${A_FILES}")
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/art/${target}/${A_SET})
  endif()
  list(TRANSFORM A_FILES PREPEND ${dir}/ OUTPUT_VARIABLE outputs)
  if(NOT drawn STREQUAL "${A_FILES}")
    if(NOT drawn)
      set_directory_properties(PROPERTIES JV_ART_${A_SET} "${A_FILES}")
    endif()
    add_custom_command(OUTPUT ${outputs}
      COMMAND artgen ${A_SET} ${dir}
      DEPENDS artgen ${A_DEPENDS}
      COMMENT "Drawing the art set ${A_SET}"
      VERBATIM)
  endif()

  set(folders)
  foreach(file IN LISTS A_FILES)
    get_filename_component(folder ${file} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    set(files)
    foreach(file IN LISTS A_FILES)
      get_filename_component(of ${file} DIRECTORY)
      if(of STREQUAL folder)
        list(APPEND files ${dir}/${file})
      endif()
    endforeach()
    # One resource per set and folder: a target may take the same folder from two sets.
    string(MAKE_C_IDENTIFIER "${target}_${A_SET}_${folder}" resource)
    qt_add_resources(${target} ${resource} PREFIX /${folder} BASE ${dir}/${folder} FILES ${files})
  endforeach()
endfunction()
