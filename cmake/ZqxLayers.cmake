# The two kinds of library every subsystem folder has.
#
# A rules library holds the subsystem's business rules. It links the core and
# other subsystems' rules libraries only, never Qt Widgets: a widget
# header included there does not resolve, so a rule that reaches for a
# window fails to build.
#
#   zqx_add_rules_library(NAME zqx_accounts_rules
#                         SOURCES AccountRules.cpp ...
#                         LINKS zqx_policies_rules
#                         REGISTRATION AccountRulesRegistration.cpp)
#
# REGISTRATION names a source compiled into every target that links the
# library (its data-module rule installer registers itself there), so the
# rules are present whenever the library is, whatever the linker keeps.
function(zqx_add_rules_library)
  cmake_parse_arguments(L "" "NAME;REGISTRATION" "SOURCES;LINKS" ${ARGN})
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_link_libraries(${L_NAME} PUBLIC zqx_core ${L_LINKS})
  target_precompile_headers(${L_NAME} PRIVATE <QtCore> <QtSql>)
  if(L_REGISTRATION)
    target_sources(${L_NAME} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/${L_REGISTRATION})
  endif()
  zqx_check_no_widgets(${L_NAME})
endfunction()

# A windows library: the subsystem's screens and dialogs over its rules.
function(zqx_add_ui_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;LINKS" ${ARGN})
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_link_libraries(${L_NAME} PUBLIC zqx_coreui Qt6::Widgets ${L_LINKS})
  target_precompile_headers(${L_NAME} PRIVATE <QtWidgets>)
endfunction()

# Fails the configuration when a rules library reaches Qt Widgets (Qt Gui is allowed: images,
# rich text and PDF pages are made without a window)
# through any library it links.
function(zqx_check_no_widgets target)
  set_property(GLOBAL APPEND PROPERTY ZQX_RULES_LIBRARIES ${target})
endfunction()

function(zqx_verify_rules_libraries)
  get_property(libs GLOBAL PROPERTY ZQX_RULES_LIBRARIES)
  foreach(lib IN LISTS libs)
    set(seen "")
    set(queue ${lib})
    while(queue)
      list(POP_FRONT queue current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      if(current MATCHES "^Qt6::(Widgets|PrintSupport|PdfWidgets|WebEngineWidgets)$" OR current MATCHES "_ui$" OR current STREQUAL "zqx_coreui")
        message(FATAL_ERROR "${lib} is a rules library but links ${current}: rules take no windows")
      endif()
      if(TARGET ${current})
        get_target_property(deps ${current} INTERFACE_LINK_LIBRARIES)
        if(deps)
          foreach(d IN LISTS deps)
            if(NOT d MATCHES "^\\$<")
              list(APPEND queue ${d})
            endif()
          endforeach()
        endif()
      endif()
    endwhile()
  endforeach()
endfunction()
