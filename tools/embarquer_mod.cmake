# Writes the assembly that carries the mod's jar byte for byte, and its version
# text with its line break.
#   cmake -DJAR=<jar, or empty when the mod is not built> -DVERSION=<version> -DSORTIE=<file> -P embarquer_mod.cmake
if(JAR)
  set(incbin "    .incbin \"${JAR}\"\n")
else()
  set(incbin "")
endif()
file(WRITE ${SORTIE}.tmp
  "    .section .rodata\n"
  "    .global hd_mod_octets\n    .global hd_mod_fin\n    .global hd_mod_version\n"
  "    .balign 16\nhd_mod_octets:\n${incbin}hd_mod_fin:\n"
  "hd_mod_version:\n    .asciz \"${VERSION}\\n\"\n"
  "    .section .note.GNU-stack,\"\",@progbits\n")
file(RENAME ${SORTIE}.tmp ${SORTIE})
