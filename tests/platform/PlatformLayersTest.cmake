# The layer check passes the source tree and includes of what a folder's library
# links, and fails a tree with one include of a folder it does not link (above it,
# beside it, or below it on another branch: chat and clients link foundation alone),
# naming the file.
#   cmake -DCHECKER=<CheckPlatformLayers.cmake> -DSOURCE_DIR=<tree> -DWORK=<scratch> -P ...

cmake_minimum_required(VERSION 3.20)
get_filename_component(checks ${CHECKER} DIRECTORY)
include(${checks}/CheckCases.cmake)

run_check(${SOURCE_DIR} result output)
if(NOT result EQUAL 0)
  message(SEND_ERROR "the source tree fails the layer check:\n${output}")
endif()

# Each case: a file, the include it holds, and whether the check passes it.
set(cases
  "platform/ui/Label.h|platform/render/Image.h|pass"
  "platform/ui/Label.h|platform/ui/View.h|pass"
  "platform/host/Driver.cpp|platform/chat/ImKit.h|pass"
  "platform/chat/ImStore.cpp|platform/foundation/Paths.h|pass"
  "platform/chatscreens/ImMessageCell.h|platform/chat/ImKit.h|pass"
  "platform/chatscreens/ImMessageCell.h|platform/widgets/ProgressHud.h|pass"
  "platform/ui/Label.h|<string>|pass"
  "platform/render/Image.cpp|platform/ui/View.h|fail"
  "platform/foundation/Value.h|platform/net/ImageCache.h|fail"
  "platform/net/ImageCache.h|platform/ui/Button.h|fail"
  "platform/ui/WebView.cpp|platform/web/WebUrl.h|fail"
  "platform/widgets/Picker.cpp|platform/device/CameraSource.h|fail"
  "platform/widgets/Player.h|platform/media/VideoPlayback.h|fail"
  "platform/device/Map.h|platform/host/HeadlessDriver.h|fail"
  "platform/chat/XmppLink.h|platform/ui/View.h|fail"
  "platform/chat/XmppLink.h|platform/render/Image.h|fail"
  "platform/chat/ImStore.cpp|platform/net/HttpRequestManager.h|fail"
  "platform/clients/PushClient.h|platform/ui/View.h|fail"
  "platform/clients/PushClient.h|platform/render/Image.h|fail"
  "platform/chatscreens/ImMessageCell.h|platform/render/Image.h|pass"
  "platform/media/VideoPlayback.h|platform/net/ImageCache.h|pass"
  "platform/chat/ImKit.h|platform/widgets/ProgressHud.h|fail"
  "platform/chat/ImKit.h|platform/net/ImageCache.h|fail"
  "platform/chat/ImKit.h|platform/chatscreens/ImMessageCell.h|fail"
  "platform/net/ImageCache.h|platform/chat/ImKit.h|fail"
  "platform/ui/View.cpp|clubs/ClubCell.h|fail"
  "platform/ui/View.cpp|../net/ImageCache.h|fail"
  "platform/extras/Thing.h|platform/foundation/Value.h|fail"
  # The modules link nothing of the project: their own folder and what their loader
  # hands them, nothing of the layer they sit in or of any other.
  "platform/media/ffmpeg/FfmpegDecoder.cpp|platform/media/ffmpeg/FfmpegDecoder.h|pass"
  "platform/media/ffmpeg/FfmpegDecoder.h|platform/media/MediaDecoderEngine.h|pass"
  "platform/media/ffmpeg/FfmpegDecoder.cpp|platform/net/ImageCache.h|fail"
  "platform/media/ffmpeg/FfmpegDecoder.cpp|platform/media/VideoPlayback.h|fail"
  "platform/media/ffmpeg/FfmpegDecoder.cpp|platform/foundation/Value.h|fail"
  "platform/host/window/WindowHost.cpp|platform/host/WindowModule.h|pass"
  "platform/host/window/WindowHost.cpp|platform/host/window/SdlAudioOutput.h|pass"
  "platform/host/window/WindowHost.cpp|platform/chatscreens/ImMessageCell.h|fail"
  "platform/host/window/WindowHost.cpp|platform/host/HeadlessDriver.h|fail"
  "platform/host/window/WindowHost.cpp|platform/media/ffmpeg/FfmpegDecoder.h|fail"
  # A layer never links a module, and a subfolder that is no module is in no layer.
  "platform/media/VideoPlayback.cpp|platform/media/ffmpeg/FfmpegDecoder.h|fail"
  "platform/media/extra/Thing.h|platform/foundation/Value.h|fail"
)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 included)
  list(GET parts 2 expected)
  set(root ${WORK}/case${index})
  math(EXPR index "${index} + 1")
  file(REMOVE_RECURSE ${root})
  if(included MATCHES "^<")
    set(line "#include ${included}")
  else()
    set(line "#include \"${included}\"")
  endif()
  file(WRITE ${root}/${file} "#pragma once\n\n${line}\n")
  expect_check(${root} ${expected} "${file}" "${file} including ${included}")
endforeach()

# The check's table of what each folder links is the build's own: each layer's
# library links the layers the table names (in all its target_link_libraries calls,
# and those its function makes for every layer), the hosts every layer, and each
# module none. Returns the differences, one a line.
function(link_table_differences build out)
  # Calls inside a function apply to every target the function makes.
  set(every_layer_links "")
  set(every_module_links "")
  foreach(maker zantor_platform_layer zantor_add_module)
    string(REGEX MATCH "function\\(${maker}[^)]*\\)(.*)" ignored "${build}")
    string(REGEX REPLACE "endfunction\\(\\).*" "" body "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "target_link_libraries\\([$]{name}[^)]*\\)" calls "${body}")
    string(REGEX MATCHALL "zantor_[a-z]+" linked "${calls}")
    set(${maker}_links ${linked})
  endforeach()
  string(REGEX MATCH "target_link_libraries\\(zantor_platform INTERFACE([^)]*)\\)" ignored
    "${build}")
  string(REGEX MATCHALL "zantor_[a-z]+" every_layer "${CMAKE_MATCH_1}")
  set(differences "")
  file(STRINGS ${CHECKER} table REGEX "^set\\(links_")
  foreach(line IN LISTS table)
    string(REGEX MATCH "^set\\(links_([a-z/]+)([^)]*)\\)" ignored "${line}")
    set(folder ${CMAKE_MATCH_1})
    string(REGEX MATCHALL "[a-z]+" listed "${CMAKE_MATCH_2}")
    if(folder MATCHES "/")
      file(STRINGS ${CHECKER} target REGEX "^set\\(module_${folder} ")
      string(REGEX REPLACE "^set\\(module_${folder} ([^ )]+)\\)$" "\\1" target "${target}")
      set(linked ${zantor_add_module_links})
    else()
      set(target zantor_${folder})
      set(linked ${zantor_platform_layer_links})
    endif()
    string(REGEX MATCHALL "target_link_libraries\\(${target}[ \t\n][^)]*\\)" calls "${build}")
    if(NOT calls AND NOT folder STREQUAL "foundation" AND NOT folder MATCHES "/")
      string(APPEND differences "CMakeLists.txt links nothing to ${target}\n")
    endif()
    # What follows the target's name in each of its calls.
    string(REGEX REPLACE "target_link_libraries\\(${target}" "" calls "${calls}")
    string(REGEX MATCHALL "zantor_[a-z]+" own "${calls}")
    list(APPEND linked ${own})
    if("zantor_platform" IN_LIST linked)
      list(REMOVE_ITEM linked zantor_platform)
      list(APPEND linked ${every_layer})
    endif()
    list(TRANSFORM linked REPLACE "^zantor_" "")
    list(REMOVE_DUPLICATES linked)
    list(SORT listed)
    list(SORT linked)
    if(NOT listed STREQUAL linked)
      list(JOIN listed " " listed)
      list(JOIN linked " " linked)
      string(APPEND differences "the layer check says platform/${folder} links '${listed}', "
        "CMakeLists.txt links '${linked}'\n")
    endif()
  endforeach()
  set(${out} "${differences}" PARENT_SCOPE)
endfunction()

file(READ ${SOURCE_DIR}/CMakeLists.txt build)
link_table_differences("${build}" differences)
if(differences)
  message(SEND_ERROR "${differences}")
endif()

# A link made in a second call, in any section, is seen too, for layers and modules.
set(link_cases
  "target_link_libraries(zantor_ui PUBLIC zantor_web)|platform/ui"
  "target_link_libraries(zantor_chat PRIVATE zantor_ui)|platform/chat"
  "target_link_libraries(zantor_clients\n  PRIVATE zantor_net)|platform/clients"
  "target_link_libraries(zantor-media PRIVATE zantor_net)|platform/media/ffmpeg"
  "target_link_libraries(zantor-window PRIVATE zantor_platform)|platform/host/window"
)
foreach(case IN LISTS link_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 call)
  list(GET parts 1 named)
  string(REPLACE "\\n" "\n" call "${call}")
  link_table_differences("${build}\n${call}\n" differences)
  if(NOT differences MATCHES "${named} links")
    message(SEND_ERROR "a CMakeLists.txt with ${call} passes the table: '${differences}'")
  endif()
endforeach()
