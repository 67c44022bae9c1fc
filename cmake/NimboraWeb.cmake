# The browser build (emcmake): the same targets the desktop build gets from
# find_package, made from the libraries scripts/build-web put under
# CMAKE_PREFIX_PATH, and the link settings of the page.

set(NIMBORA_WEB_PREFIX "${CMAKE_PREFIX_PATH}")

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# SDL2_image decodes and encodes PNG with its bundled stb_image and miniz
# here, yet its config file still asks for libpng; nothing of it is linked.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)

# The static builds export -static targets; the code links the plain names.
foreach(lib SDL2 SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${NIMBORA_WEB_PREFIX}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${NIMBORA_WEB_PREFIX}/include")

# Header-only libraries, copied from the host's -dev packages into the prefix.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${NIMBORA_WEB_PREFIX}/include")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${NIMBORA_WEB_PREFIX}/include")
add_library(spdlog::spdlog INTERFACE IMPORTED)
set_target_properties(spdlog::spdlog PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${NIMBORA_WEB_PREFIX}/include"
  INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY;SPDLOG_FMT_EXTERNAL")

# In the browser, HTTP goes through the page's fetch(); nothing to link.
set(NIMBORA_HTTP_TRANSPORT "")
# PNG through SDL_image's own small codec (engine/render/png_file_web.cpp).
set(NIMBORA_PNG SDL2_image::SDL2_image)

# Files the page loads into its virtual file system: the assets, the fonts
# (the browser has no system font folder), the legal documents and nothing
# else; the deployment settings are fetched beside the page at start. The
# fonts are cut down to the characters the game can show (scripts/web/
# subset-fonts), a sixth of their full size: most of what a first visit
# downloads was glyphs no text uses.
set(NIMBORA_ASSET_DIR "/assets")
find_file(NIMBORA_WEB_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(NIMBORA_WEB_BOLD_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Link settings of the game's page: one thread, memory that may grow, IDBFS
# for the save folder, the packaged files, and the entry points the shell page
# calls.
function(nimbora_web_app target out_dir)
  set(stage "${CMAKE_BINARY_DIR}/web-files")
  # Made again whenever a source changes: a new text with a character the
  # fonts lack fails the build here, naming the character and its file.
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
  set(subset "${CMAKE_SOURCE_DIR}/scripts/web/subset-fonts")
  set(fonts "${stage}/fonts/DejaVuSans.ttf" "${stage}/fonts/DejaVuSans-Bold.ttf")
  add_custom_command(OUTPUT ${fonts}
    COMMAND "${subset}" --sources "${CMAKE_SOURCE_DIR}/src" --out "${stage}/fonts"
      "${NIMBORA_WEB_FONT}" "${NIMBORA_WEB_BOLD_FONT}"
    DEPENDS "${subset}" "${NIMBORA_WEB_FONT}" "${NIMBORA_WEB_BOLD_FONT}" ${texts}
    COMMENT "Subsetting the page's fonts to the game's characters"
    VERBATIM)
  add_custom_target(${target}-web-fonts DEPENDS ${fonts})
  add_dependencies(${target} ${target}-web-fonts)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME nimbora SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${out_dir}")
  target_link_options(${target} PRIVATE
    "-sALLOW_MEMORY_GROWTH=1" "-sINITIAL_MEMORY=64MB"
    "-sMODULARIZE=1" "-sEXPORT_NAME=createNimbora" "-sENVIRONMENT=web,worker"
    # Workers for the art and sounds made ahead, started with the page (one
    # core is the frame's); BackgroundWork asks for as many.
    "-pthread" "-sPTHREAD_POOL_SIZE=Math.min(7,Math.max(1,(navigator.hardwareConcurrency||2)-1))"
    "-sEXIT_RUNTIME=0" "-sINVOKE_RUN=1" "-lidbfs.js"
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_audio.js"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=nimbora_audio_helpers"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${stage}/fonts@/assets/fonts"
    "SHELL:--preload-file ${NIMBORA_LEGAL_BUILD_DIR}@${NIMBORA_LEGAL_DIR}"
    "SHELL:--exclude-file *.md")
  # A first visit downloads and compiles every byte of the module before the
  # first frame: the code that runs now and then (menus, services, the save,
  # the wallet) is made small; the drawing of the art, the renderer and the
  # engine's frame keep their speed, which the first frame waits on.
  foreach(layer nimbora_platform nimbora_ads nimbora_framework nimbora_game nimbora_scenes
          nimbora_audio nimbora_input nimbora_autoplay nimbora_replay nimbora_command_line ${target})
    if(TARGET ${layer})
      target_compile_options(${layer} PRIVATE -Os)
    endif()
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/web/pre.js" "${CMAKE_SOURCE_DIR}/web/library_audio.js" ${fonts})
endfunction()

# Shared memory and atomics everywhere: the page runs workers beside the frame.
add_compile_options(-pthread)
# The browser toolchain's clang 14 takes the coroutine types from
# std::experimental (see engine/coroutine.h) and says so on every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
