# Run by CPack on the staged tree, before it makes the Debian package: the window program it
# carries records that the system's package manager updates it (the image's ".hatcheryden.paquet"
# section, 32 bytes), and says so to the page.
set(fenetre "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_HD_FENETRE}")
if(NOT EXISTS "${fenetre}")
  message(FATAL_ERROR "programme de fenêtre absent du paquet : ${fenetre}")
endif()
set(marque "${CPACK_TEMPORARY_DIRECTORY}/hatcheryden-paquet")
# "deb", then NUL bytes to the section's size.
file(WRITE "${marque}" "deb")
execute_process(COMMAND truncate -s 32 "${marque}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CPACK_HD_OBJCOPY} --update-section .hatcheryden.paquet=${marque} "${fenetre}"
                RESULT_VARIABLE code ERROR_VARIABLE erreur)
file(REMOVE "${marque}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "marque du paquet non écrite dans ${fenetre} : ${erreur}")
endif()
