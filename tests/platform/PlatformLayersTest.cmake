# The layer check passes the source tree and includes down the layers, and fails a
# tree with one include against the order, naming the file.
#   cmake -DCHECKER=<CheckPlatformLayers.cmake> -DSOURCE_DIR=<tree> -DWORK=<scratch> -P ...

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
  "platform/chat/XmppLink.h|platform/render/Image.h|pass"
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
