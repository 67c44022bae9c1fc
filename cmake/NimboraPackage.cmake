# The desktop package (scripts/package): install rules and CPack's .deb.
# The game goes to /usr/games, its data (assets, legal documents, settings)
# to /usr/share/games/nimbora, the icon, desktop entry and AppStream metadata
# to their usual places. Saves stay in the player's own data folder
# (~/.local/share/Brackenfold/Nimbora).

set(NIMBORA_PACKAGE_DATA "share/games/nimbora")

# Release deployment settings: the local-development file with the values of
# config/release.json laid over it, so a setting added later is never missing
# from the package. Values that still name the local services are reported.
file(READ "${CMAKE_SOURCE_DIR}/config/local-dev.json" release_settings)
file(READ "${CMAKE_SOURCE_DIR}/config/release.json" release_overrides)
string(JSON override_count LENGTH "${release_overrides}")
math(EXPR override_last "${override_count} - 1")
foreach(i RANGE ${override_last})
  string(JSON key MEMBER "${release_overrides}" ${i})
  string(JSON value GET "${release_overrides}" "${key}")
  string(JSON type TYPE "${release_overrides}" "${key}")
  if(type STREQUAL "STRING")
    string(JSON release_settings SET "${release_settings}" "${key}" "\"${value}\"")
  else()
    string(JSON release_settings SET "${release_settings}" "${key}" "${value}")
  endif()
endforeach()
string(JSON setting_count LENGTH "${release_settings}")
math(EXPR setting_last "${setting_count} - 1")
foreach(i RANGE ${setting_last})
  string(JSON key MEMBER "${release_settings}" ${i})
  string(JSON value GET "${release_settings}" "${key}")
  if(value MATCHES "127\\.0\\.0\\.1|localhost|local-dev")
    message(WARNING "release settings: ${key} is still the local-development value \"${value}\"; "
                    "give its release value in config/release.json")
  endif()
endforeach()
set(release_file "${CMAKE_BINARY_DIR}/package/release.json")
file(WRITE "${release_file}" "${release_settings}\n")

# The icon at the desktop's sizes, drawn by our own art code at build time.
set(icon_dir "${CMAKE_BINARY_DIR}/package/icons")
add_custom_command(OUTPUT "${icon_dir}/512x512/apps/nimbora.png"
  COMMAND make-icon "${icon_dir}"
  DEPENDS make-icon
  COMMENT "Drawing the application icon")
add_custom_target(nimbora_icons ALL DEPENDS "${icon_dir}/512x512/apps/nimbora.png")

# The package's one-line synopsis, also the manual page's name line.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait arcade game of a rocket and a shield")

# The manual page, made from the game's own --help so the two never differ.
find_program(NIMBORA_HELP2MAN help2man)
find_program(NIMBORA_OBJCOPY objcopy)
if(NOT NIMBORA_HELP2MAN OR NOT NIMBORA_OBJCOPY)
  message(FATAL_ERROR "the package needs help2man and objcopy: run scripts/package")
endif()
set(man_page "${CMAKE_BINARY_DIR}/package/nimbora.6")
add_custom_command(OUTPUT "${man_page}.gz"
  COMMAND "${NIMBORA_HELP2MAN}" --no-info --section=6 --version-string=${PROJECT_VERSION}
    --name=${CPACK_PACKAGE_DESCRIPTION_SUMMARY} --output=${man_page} $<TARGET_FILE:nimbora>
  COMMAND gzip -9nf "${man_page}"
  DEPENDS nimbora
  COMMENT "Making the manual page from nimbora --help"
  VERBATIM)
add_custom_target(nimbora_man_page ALL DEPENDS "${man_page}.gz")

# The Debian documentation: the copyright file and the changelog, compressed
# without a time stamp so the package builds the same twice.
set(doc_dir "${CMAKE_BINARY_DIR}/package/doc")
add_custom_command(OUTPUT "${doc_dir}/changelog.Debian.gz"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${doc_dir}"
  COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/debian/changelog" > "${doc_dir}/changelog.Debian.gz"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/debian/changelog"
  VERBATIM)
add_custom_target(nimbora_package_docs ALL DEPENDS "${doc_dir}/changelog.Debian.gz")

# The installed game is stripped; its debug symbols stay beside the build
# (build/package/nimbora.debug, matched to the binary by its build id) for
# reading a player's crash.
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/nimbora.debug"
  COMMAND "${NIMBORA_OBJCOPY}" --only-keep-debug $<TARGET_FILE:nimbora>
    "${CMAKE_BINARY_DIR}/nimbora.debug"
  DEPENDS nimbora
  COMMENT "Keeping the game's debug symbols aside"
  VERBATIM)
add_custom_target(nimbora_debug_symbols ALL DEPENDS "${CMAKE_BINARY_DIR}/nimbora.debug")
set(CPACK_STRIP_FILES ON)

install(TARGETS nimbora RUNTIME DESTINATION games)
install(FILES "${man_page}.gz" DESTINATION share/man/man6)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/debian/copyright" "${doc_dir}/changelog.Debian.gz"
  DESTINATION share/doc/nimbora)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/debian/lintian-overrides"
  DESTINATION share/lintian/overrides RENAME nimbora)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${NIMBORA_PACKAGE_DATA}/assets"
  PATTERN "*.md" EXCLUDE)
install(FILES "${release_file}" DESTINATION "${NIMBORA_PACKAGE_DATA}/config")
install(FILES ${legal_pdfs} DESTINATION "${NIMBORA_PACKAGE_DATA}/legal")
install(DIRECTORY "${icon_dir}/" DESTINATION share/icons/hicolor)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/games.brackenfold.nimbora.desktop"
  DESTINATION share/applications)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/games.brackenfold.nimbora.metainfo.xml"
  DESTINATION share/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nimbora)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Brackenfold")
# The extended description, lines of at most 80 characters as Debian asks
# (CPack puts the synopsis before it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Coloured track tiles scroll past a rocket while groups of physical obstacles
fall, drift and spin; drag a round shield with one finger to knock them aside.
Classic is an endless run, Challenge fifty fixed levels.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "Brackenfold <games@brackenfold.games>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game draws its text with DejaVu Sans from the system's font folder.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_INSTALL_DIRECTORY nimbora)
include(CPack)
