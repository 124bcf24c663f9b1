# Writes the menu entry for the prefix being installed to (run at install time): Exec holds the
# program as one argument in double quotes, TryExec its plain path, each escaped as desktop
# menus read them, so that a prefix holding a space, a quote or a "%" still names it.
set(executable "${CMAKE_INSTALL_PREFIX}/${HD_BINDIR}/hatcheryden")
if(executable MATCHES "[\n\r\t]")
  message(FATAL_ERROR "le préfixe d'installation contient un saut de ligne ou une tabulation : ${executable}")
endif()
# Inside the quotes: ", `, $ and \ take a backslash; a "%" is written twice (Exec's field codes).
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" argument "${executable}")
string(REPLACE "%" "%%" argument "${argument}")
# Then both keys are strings, whose own escape doubles every backslash.
string(REPLACE "\\" "\\\\" HD_EXEC "\"${argument}\"")
string(REPLACE "\\" "\\\\" HD_TRY_EXEC "${executable}")
configure_file(${HD_ENTREE_MODELE} ${HD_ENTREE} @ONLY)
