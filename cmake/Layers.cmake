# qb_layer(<target> GLOBS <patterns...> [EXCLUDE <regex...>] [LINK <lower layers...>])
#
# One static library per layer. Its headers are offered to itself and to the layers above through a
# folder of links of its own, so that a file sees exactly the headers of its layer and of the layers
# it links: an include that points up finds no file. The library exists even while its folders are
# empty.
set(QB_LAYER_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/layers)

function(qb_layer name)
  cmake_parse_arguments(L "" "" "GLOBS;EXCLUDE;LINK" ${ARGN})
  set(patterns)
  foreach(g ${L_GLOBS})
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/${g})
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  foreach(ex ${L_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()

  set(include ${QB_LAYER_INCLUDE_ROOT}/${name})
  file(REMOVE_RECURSE ${include})
  file(MAKE_DIRECTORY ${include})
  foreach(f ${sources})
    if(f MATCHES "\\.h$")
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${f})
      get_filename_component(dir ${include}/${rel} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${f} ${include}/${rel} SYMBOLIC)
    endif()
  endforeach()

  # A library needs a source of its own while its folders are still empty.
  set(stub ${QB_LAYER_INCLUDE_ROOT}/${name}-layer.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// The ${name} layer.\n")
  endif()
  add_library(${name} STATIC ${sources} ${stub})
  target_include_directories(${name} PUBLIC ${include})
  # The Qt headers nearly every file reads, precompiled once per layer: each with the layer's own
  # flags, so that a library a layer adds (with its defines or -pthread) cannot make it unusable.
  target_precompile_headers(${name} PRIVATE
      <QtCore/QHash> <QtCore/QList> <QtCore/QObject> <QtCore/QPointer> <QtCore/QString> <QtCore/QStringList>
      <QtCore/QVariant> <QtGui/QColor> <QtGui/QPainter> <QtWidgets/QWidget>
      <functional> <memory> <optional> <vector>)
  if(L_LINK)
    target_link_libraries(${name} PUBLIC ${L_LINK})
  endif()
endfunction()
