# Brings the demo's run folder (TO) up to date with the pristine demo set (FROM):
#   cmake -DFROM=<pristine> -DTO=<run folder> -DINI_SOURCE=<data/demo/vd.ini> -P SyncRunFolder.cmake
# A file is written only when its bytes differ, so an unchanged pack keeps its
# time stamp. vd.ini holds what the player saved (the account name, the
# settings): it is made anew only when it is missing or older than its source.
# Files the client wrote into the run folder stay; a file an earlier sync
# brought that the pristine set no longer has (a picture taken out of the art
# list) is removed, so it cannot stand in for a pack's member. The list of
# brought files is kept in the run folder's .demo-files.
cmake_minimum_required(VERSION 3.25)
foreach(v FROM TO INI_SOURCE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "SyncRunFolder.cmake: -D${v}=... is missing")
  endif()
endforeach()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${FROM} ${FROM}/*)
foreach(f ${files})
  set(to ${TO}/${f})
  if(f STREQUAL "vd.ini")
    if(EXISTS ${to} AND NOT ${INI_SOURCE} IS_NEWER_THAN ${to})
      continue()
    endif()
    file(COPY_FILE ${FROM}/${f} ${to})
    message(STATUS "${to}: made anew from its source")
    continue()
  endif()
  get_filename_component(dir ${to} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${FROM}/${f} ${to} ONLY_IF_DIFFERENT)
endforeach()

set(list_file ${TO}/.demo-files)
if(EXISTS ${list_file})
  file(STRINGS ${list_file} before)
  foreach(f ${before})
    if(NOT f IN_LIST files AND NOT f MATCHES "(^|/)\\.\\.(/|$)" AND NOT IS_ABSOLUTE "${f}")
      file(REMOVE ${TO}/${f})
    endif()
  endforeach()
endif()
list(JOIN files "\n" text)
file(WRITE ${list_file} "${text}\n")
