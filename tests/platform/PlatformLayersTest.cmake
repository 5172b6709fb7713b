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
# library links (PUBLIC) the layers the table names, the hosts every layer.
file(STRINGS ${CHECKER} table REGEX "^set\\(links_")
file(READ ${SOURCE_DIR}/CMakeLists.txt build)
string(REGEX MATCH "target_link_libraries\\(zantor_platform INTERFACE([^)]*)\\)" ignored "${build}")
string(REGEX MATCHALL "zantor_[a-z]+" every_layer "${CMAKE_MATCH_1}")
foreach(line IN LISTS table)
  string(REGEX MATCH "^set\\(links_([a-z]+)([^)]*)\\)" ignored "${line}")
  set(folder ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "[a-z]+" listed "${CMAKE_MATCH_2}")
  list(REMOVE_ITEM listed "")
  string(REGEX MATCH "target_link_libraries\\(zantor_${folder}( PUBLIC[^)]*)?\\)" ignored
    "${build}")
  string(REGEX REPLACE "PRIVATE.*" "" public "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "zantor_[a-z]+" linked "${public}")
  if("zantor_platform" IN_LIST linked)
    list(REMOVE_ITEM linked zantor_platform)
    list(APPEND linked ${every_layer})
  endif()
  list(TRANSFORM linked REPLACE "^zantor_" "")
  list(SORT listed)
  list(SORT linked)
  if(NOT listed STREQUAL linked)
    message(SEND_ERROR "the layer check says platform/${folder} links '${listed}', "
      "CMakeLists.txt links '${linked}'")
  endif()
endforeach()
