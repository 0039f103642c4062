# Makes the pristine demo set (TO) an exact copy of another build's (FROM):
#   cmake -DFROM=<other build's demo-pristine> -DTO=<this build's> -P CopyDemoSet.cmake
# FROM must hold a whole set (its vd.ini and server list are written by its last
# rules, its packs before them); TO loses every file FROM does not have.
cmake_minimum_required(VERSION 3.25)
foreach(v FROM TO)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "CopyDemoSet.cmake: -D${v}=... is missing")
  endif()
endforeach()
foreach(f vd.ini server.lst menu/share.dat map/001.dat)
  if(NOT EXISTS ${FROM}/${f})
    message(FATAL_ERROR "${FROM} holds no built demo set (no ${f}): build the demo target there first, "
                        "or configure this build with an empty VD_DEMO_DATA_FROM to make the set here")
  endif()
endforeach()
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/ DESTINATION ${TO})
