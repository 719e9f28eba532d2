# Fails when a source file includes a header of a layer above its own:
# platform < estado, ventanas, resources < subsystems < shell < app.
set(superiores_platform "estado/|ventanas/|resources/|tables/|maps/|charts/|simulation/|printing/|export/|shell/|app/")
set(superiores_comun "tables/|maps/|charts/|simulation/|printing/|export/|shell/|app/")
set(superiores_subsistemas "shell/|app/")
set(capas
  "platform:platform"
  "estado:comun" "ventanas:comun" "resources:comun"
  "tables:subsistemas" "maps:subsistemas" "charts:subsistemas" "simulation:subsistemas"
  "printing:subsistemas" "export:subsistemas")
set(errores "")
foreach(par ${capas})
  string(REPLACE ":" ";" par "${par}")
  list(GET par 0 carpeta)
  list(GET par 1 capa)
  file(GLOB_RECURSE ficheros "${SRC}/${carpeta}/*.h" "${SRC}/${carpeta}/*.cpp")
  foreach(f ${ficheros})
    file(STRINGS "${f}" lineas REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${superiores_${capa}})")
    foreach(l ${lineas})
      string(APPEND errores "${f}: ${l}\n")
    endforeach()
  endforeach()
endforeach()
if(errores)
  message(FATAL_ERROR "Includes against the layers:\n${errores}")
endif()
