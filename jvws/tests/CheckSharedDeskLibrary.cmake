# Checks that PROGRAM loads LIBRARY (the shared desk library) as a shared library, resolved to
# that very file, that the program defines none of the library's classes itself (one copy per
# process), and that the library exports the classes its users call.
function(run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

get_filename_component(library_name ${LIBRARY} NAME)
file(REAL_PATH ${LIBRARY} library_path)

run(loaded ldd ${PROGRAM})
string(REGEX MATCH "${library_name} => ([^ \n]+)" found "${loaded}")
if(NOT found)
  message(FATAL_ERROR "${PROGRAM} does not load ${library_name}:\n${loaded}")
endif()
file(REAL_PATH ${CMAKE_MATCH_1} resolved)
if(NOT resolved STREQUAL library_path)
  message(FATAL_ERROR "${PROGRAM} loads ${resolved}, not ${library_path}")
endif()

run(own nm -C --defined-only ${PROGRAM})
if(own MATCHES "jv::CRegistrySettings::")
  message(FATAL_ERROR "${PROGRAM} holds its own copy of the shared desk classes")
endif()

run(exported nm -D -C --defined-only ${LIBRARY})
foreach(symbol "jv::CRegistrySettings::Open" "jv::GetInstallPath" "jv::DeskString"
               "jv::CShellLinkObject::ReadShortcut")
  string(FIND "${exported}" "${symbol}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${library_name} does not export ${symbol}")
  endif()
endforeach()
