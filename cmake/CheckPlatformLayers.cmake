# Checks that each of the platform's folders includes only the folders its library
# links, directly or through them (CMakeLists.txt), so that an include never needs
# a library the build does not give it (zantor-chat-peer links the chat kit alone).
#   cmake -DROOT=<source tree> [-DSTAMP=<file written when the check passes>] -P CheckPlatformLayers.cmake
cmake_minimum_required(VERSION 3.20)
# What each folder's library links, as CMakeLists.txt links it.
set(links_foundation "")
set(links_render foundation)
set(links_net render)
set(links_chat foundation)
set(links_ui net)
set(links_widgets ui)
set(links_web ui)
set(links_media ui)
set(links_chatscreens chat widgets)
set(links_device ui)
set(links_clients foundation)
set(links_host widgets web media chat chatscreens device clients)
# The modules loaded with dlopen (a subfolder each, a target of its own) link no
# library of the project: besides their own folder they include only the headers of
# what their loader hands them, whose code they reach through it.
set(links_media/ffmpeg "")
set(module_media/ffmpeg zantor-media)
set(handed_media/ffmpeg platform/media/MediaDecoderEngine.h)
set(links_host/window "")
set(module_host/window zantor-window)
# The program's table of functions, the sound output it plays into, the window
# whose paint flag it reads (inline) and passes back to the program, and the status
# bar's height (a constant) that bounds the clock's repaint.
set(handed_host/window platform/host/WindowModule.h platform/media/AudioOutput.h
  platform/ui/Window.h platform/foundation/Geometry.h platform/host/StatusBar.h)
set(folders foundation render net chat ui widgets web media chatscreens device clients host
  media/ffmpeg host/window)
# The app's own folders, which the platform never includes.
set(app_folders app Utils accounts clubs teams events social profile tests tools bench)

if(NOT ROOT)
  message(FATAL_ERROR "CheckPlatformLayers: ROOT is not set")
endif()

# Each folder may include what it links and what those link, down to foundation.
foreach(folder IN LISTS folders)
  set(reach_of_${folder} "")
  set(queue ${links_${folder}})
  while(queue)
    list(POP_FRONT queue next)
    if(NOT next IN_LIST reach_of_${folder})
      list(APPEND reach_of_${folder} ${next})
      list(APPEND queue ${links_${next}})
    endif()
  endwhile()
endforeach()
list(JOIN app_folders "|" app_pattern)

file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp")
list(SORT files)
set(faults "")
# The folder of a file under platform/: the layer's folder for a file directly in
# it, else its subfolder ("media/ffmpeg"), which is a module or in no layer (a
# layer's library builds the files of its own folder only).
function(folder_of path out)
  string(REGEX MATCH "^platform/([^/]+)/(([^/]+)/)?" ignored "${path}")
  if(CMAKE_MATCH_3)
    set(${out} "${CMAKE_MATCH_1}/${CMAKE_MATCH_3}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endif()
endfunction()

foreach(file IN LISTS files)
  folder_of("${file}" folder)
  if(NOT folder IN_LIST folders)
    string(APPEND faults "\n  ${file}: platform/${folder} is in no layer")
    continue()
  endif()
  file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "[\"<]([^\">]*)[\">]" ignored "${line}")
    set(path "${CMAKE_MATCH_1}")
    if(path MATCHES "(^|/)\\.\\./")
      string(APPEND faults "\n  ${file}: includes ${path} by a relative path")
    elseif(path MATCHES "^(${app_pattern})/")
      string(APPEND faults "\n  ${file}: includes the app's ${path}")
    elseif(path MATCHES "^platform/")
      folder_of("${path}" used)
      if(used STREQUAL folder OR path IN_LIST handed_${folder})
        continue()
      endif()
      if(NOT used IN_LIST folders)
        string(APPEND faults "\n  ${file}: includes ${path}, which is in no layer")
      elseif(NOT used IN_LIST reach_of_${folder})
        string(APPEND faults "\n  ${file}: includes ${path}, which platform/${folder} does not link")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Platform layers broken:${faults}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
