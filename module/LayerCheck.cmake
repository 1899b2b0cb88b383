# Fails when a file of the module's base folders (core/, visual/) includes
# a header of a subsystem folder or of the module's top level: the base is
# what every subsystem stands on, so it may include only itself, the host's
# declarations (host/) and the platform.
#
#   cmake -DMODULE=<module folder> -P LayerCheck.cmake
cmake_minimum_required(VERSION 3.24)
if(NOT MODULE OR NOT IS_DIRECTORY "${MODULE}")
  message(FATAL_ERROR "LayerCheck: MODULE must name the module's folder (got '${MODULE}')")
endif()

set(base_folders core visual)
set(allowed_folders ${base_folders} host)

# Every folder and top-level header of the module that the base must not reach.
file(GLOB entries RELATIVE "${MODULE}" "${MODULE}/*")
set(forbidden_folders "")
set(forbidden_headers "")
foreach(entry ${entries})
  if(IS_DIRECTORY "${MODULE}/${entry}")
    if(NOT entry IN_LIST allowed_folders)
      list(APPEND forbidden_folders ${entry})
    endif()
  elseif(entry MATCHES "\\.h$")
    list(APPEND forbidden_headers ${entry})
  endif()
endforeach()

set(faults "")
foreach(folder ${base_folders})
  file(GLOB_RECURSE files "${MODULE}/${folder}/*.h" "${MODULE}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
      string(REGEX REPLACE "/.*$" "" first "${header}")
      if((NOT header STREQUAL first AND first IN_LIST forbidden_folders) OR header IN_LIST forbidden_headers)
        file(RELATIVE_PATH shown "${MODULE}" "${file}")
        list(APPEND faults "  ${shown} includes \"${header}\"")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "The module's base includes what stands on it:\n${text}")
endif()
