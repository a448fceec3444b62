# The layers of src/ only look down. Run as
#   cmake -DSOURCE_DIR=<repository> [-DLINKS=<build>/layer_links.txt] -P check_layers.cmake
# It reads every include between quotes in src/ and, when given, the links
# between the layers' CMake targets that src/CMakeLists.txt writes at
# configure time, and fails on any that points up or sideways.
#
# Files straight in src/ (the programs' main files) belong to app, the
# program on top, which sees both screens and check.
# tests/, bench/ and tools/ are no layers and are not read.

cmake_minimum_required(VERSION 3.25)

# What each layer may look at: itself and the layers named after it.
set(kLayers platform state present script screens check app)
set(kSees_platform platform)
set(kSees_state state platform)
set(kSees_present present state platform)
set(kSees_script script present state platform)
set(kSees_screens screens script present state platform)
set(kSees_check check script present state platform)
set(kSees_app app screens check script present state platform)

# The rooms of the layers that have them: every file of such a layer lies in
# one, so that a newcomer finds each piece where docs/architecture.md says.
set(kRooms_platform host files text sound speech store display input)
set(kRooms_screens windows widgets reader actions)

# "platform, state" for the messages.
foreach(layer IN LISTS kLayers)
    list(JOIN kSees_${layer} ", " kSeen_${layer})
endforeach()

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "check_layers.cmake needs -DSOURCE_DIR=<repository>")
endif()
set(src "${SOURCE_DIR}/src")
set(problems "")

# The layer a path below src/ lies in ("" for a folder that is no layer).
function(layer_of relative out)
    if(relative MATCHES "^([^/]+)/")
        set(folder "${CMAKE_MATCH_1}")
        if(folder IN_LIST kLayers)
            set(${out} "${folder}" PARENT_SCOPE)
        else()
            set(${out} "" PARENT_SCOPE)
        endif()
    else()
        set(${out} app PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${src}" LIST_DIRECTORIES false
     "${src}/*.h" "${src}/*.cpp" "${src}/*.inc" "${src}/*.in")
list(SORT files)
set(file_count 0)
set(include_count 0)
foreach(file IN LISTS files)
    layer_of("${file}" from)
    if(from STREQUAL "")
        string(REGEX REPLACE "/.*" "" folder "${file}")
        list(APPEND problems "src/${file}: src/${folder} is no layer this check knows")
        continue()
    endif()
    math(EXPR file_count "${file_count} + 1")
    if(DEFINED kRooms_${from} AND NOT file MATCHES "/CMakeLists\\.txt$")
        string(REGEX MATCH "^${from}/([^/]+)/" in_room "${file}")
        if(NOT CMAKE_MATCH_1 IN_LIST kRooms_${from})
            list(JOIN kRooms_${from} ", " rooms)
            list(APPEND problems "src/${file}: the files of ${from} lie in its rooms (${rooms})")
        endif()
    endif()
    get_filename_component(dir "${file}" DIRECTORY)
    file(STRINGS "${src}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
        math(EXPR include_count "${include_count} + 1")
        # Beside the including file first, as the compiler looks; else from src/.
        if(dir AND EXISTS "${src}/${dir}/${included}")
            file(REAL_PATH "${src}/${dir}/${included}" target)
        elseif(NOT dir AND EXISTS "${src}/${included}")
            file(REAL_PATH "${src}/${included}" target)
        else()
            set(target "${src}/${included}")
        endif()
        file(RELATIVE_PATH target "${src}" "${target}")
        if(target MATCHES "^\\.\\./")
            list(APPEND problems "src/${file}: includes \"${included}\", outside src/")
            continue()
        endif()
        layer_of("${target}" to)
        if(to STREQUAL "" OR to IN_LIST kSees_${from})
            continue()
        endif()
        list(APPEND problems
             "src/${file}: includes \"${included}\": ${from} may not look up at ${to} (${from} sees ${kSeen_${from}})")
    endforeach()
endforeach()

# Each line of the links file: <folder of the target>|<target>|<folder of the linked target>|<linked target>
set(link_count 0)
if(LINKS)
    if(NOT EXISTS "${LINKS}")
        message(FATAL_ERROR "no links file ${LINKS}: configure the build first")
    endif()
    file(STRINGS "${LINKS}" links)
    foreach(link IN LISTS links)
        string(REPLACE "|" ";" parts "${link}")
        list(GET parts 0 from_dir)
        list(GET parts 1 target)
        list(GET parts 2 to_dir)
        list(GET parts 3 linked)
        layer_of("${from_dir}/" from)
        layer_of("${to_dir}/" to)
        math(EXPR link_count "${link_count} + 1")
        if(from STREQUAL "" OR to STREQUAL "" OR to IN_LIST kSees_${from})
            continue()
        endif()
        list(APPEND problems
             "src/${from_dir}/CMakeLists.txt: ${target} links ${linked}: ${from} may not look up at ${to} (${from} sees ${kSeen_${from}})")
    endforeach()
endif()

list(LENGTH problems problem_count)
if(problem_count GREATER 0)
    foreach(problem IN LISTS problems)
        message("${problem}")
    endforeach()
    message(FATAL_ERROR "files outside their rooms or dependencies that do not look down: ${problem_count}")
endif()
message("layers look only down: ${file_count} files, ${include_count} includes, ${link_count} links between targets")
