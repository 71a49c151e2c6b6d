# jv_add_records(<target> MODULE <module> RECORDS <type>/<name> <text file> ...)
# Compiles each record's text with jvreccomp at build time and puts the bytes into <target> as
# the Qt resource ":/<module>/<type>/<name>" (e.g. ":/decor11/DESKINF/IDR_DESKRES").
function(jv_add_records target)
  cmake_parse_arguments(R "" "MODULE" "RECORDS" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/records/${R_MODULE})
  set(pairs ${R_RECORDS})
  list(LENGTH pairs count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "jv_add_records(${target}) needs <type>/<name> <text file> pairs")
  endif()
  set(folders)
  while(pairs)
    list(POP_FRONT pairs record text)
    get_filename_component(text ${text} ABSOLUTE)
    set(out ${dir}/${record})
    get_filename_component(folder ${record} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/${folder}
      COMMAND jvreccomp_tool ${text} ${out}
      DEPENDS jvreccomp_tool ${text}
      COMMENT "Compiling the record ${R_MODULE}/${record}"
      VERBATIM)
    list(APPEND folders ${folder})
    list(APPEND files_${folder} ${out})
  endwhile()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${target}_records_${R_MODULE}_${folder}" resource)
    qt_add_resources(${target} ${resource} PREFIX /${R_MODULE}/${folder} BASE ${dir}/${folder}
                     FILES ${files_${folder}})
  endforeach()
endfunction()
