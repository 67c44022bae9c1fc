# The privacy policy and terms of use, written by us in groff's ms macros
# (docs/legal/*.ms), typeset into PDFs at build time. The game ships them as
# resources and copies one out when the player opens it.
find_program(NIMBORA_GROFF groff)
if(NOT NIMBORA_GROFF)
  message(FATAL_ERROR "groff is needed to make the legal PDFs: run scripts/install-deps")
endif()

set(NIMBORA_LEGAL_BUILD_DIR "${CMAKE_BINARY_DIR}/legal")
# Where the game reads them: the build folder, the installed data folder of
# the desktop package, or the browser page's packed files.
if(EMSCRIPTEN)
  set(NIMBORA_LEGAL_DIR "/legal")
elseif(NIMBORA_PACKAGE)
  set(NIMBORA_LEGAL_DIR "${CMAKE_INSTALL_PREFIX}/share/games/nimbora/legal")
else()
  set(NIMBORA_LEGAL_DIR "${NIMBORA_LEGAL_BUILD_DIR}")
endif()
set(legal_pdfs "")
foreach(doc privacy-policy terms-of-use)
  set(source "${CMAKE_SOURCE_DIR}/docs/legal/${doc}.ms")
  set(pdf "${NIMBORA_LEGAL_BUILD_DIR}/${doc}.pdf")
  add_custom_command(
    OUTPUT "${pdf}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${NIMBORA_LEGAL_BUILD_DIR}"
    COMMAND ${NIMBORA_GROFF} -ms -Tpdf -dpaper=a4 -P-pa4 "${source}" > "${pdf}.part"
    COMMAND ${CMAKE_COMMAND} -E rename "${pdf}.part" "${pdf}"
    DEPENDS "${source}"
    COMMENT "Typesetting ${doc}.pdf"
    VERBATIM)
  list(APPEND legal_pdfs "${pdf}")
endforeach()
add_custom_target(legal_pdfs ALL DEPENDS ${legal_pdfs})
