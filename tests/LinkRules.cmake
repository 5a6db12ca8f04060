# The layering the link lines must keep: the core (which the updater links
# alone) carries no database engine, crypto, speech or GUI, and the data
# builder does not link the lookup windows' logic.  The closure of each
# checked target is written at configure time and checked by the test
# link_rules, so a CMake change that breaks a rule turns the test red.

# Every library that target links, directly or through others.
function(mirulan_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo item)
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    set(libs "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(iface ${item} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND libs ${iface})
    endif()
    foreach(lib IN LISTS libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "^\\$<" OR lib IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${lib})
      list(APPEND todo ${lib})
    endforeach()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# mirulan_link_rule(target forbidden-regex...): none of the target's libraries may match.
set(MIRULAN_LINK_RULES_FILE "${CMAKE_BINARY_DIR}/link-rules.cmake")
file(WRITE "${MIRULAN_LINK_RULES_FILE}" "# Generated: each checked target's link closure and what it must not link.\n")
function(mirulan_link_rule target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "link rule for unknown target ${target}")
  endif()
  mirulan_link_closure(${target} closure)
  string(REPLACE ";" "|" forbidden "${ARGN}")
  file(APPEND "${MIRULAN_LINK_RULES_FILE}"
       "list(APPEND targets ${target})\nset(closure_${target} \"${closure}\")\nset(forbidden_${target} \"${forbidden}\")\n")
endfunction()

set(mirulan_not_in_core "SQLCIPHER" "[Cc][Rr][Yy][Pp][Tt][Oo]" "[Ss][Ss][Ll]" "[Ee][Ss][Pp][Ee][Aa][Kk]"
                        "Qt6?::Gui" "Qt6?::Widgets" "^mirulan_(common|lookup|shell|datawriter)")
mirulan_link_rule(mirulan_core ${mirulan_not_in_core})
# The core's widgets piece (the message box both programs show): Qt Widgets,
# but none of what the core leaves out otherwise.
set(mirulan_not_in_core_ui ${mirulan_not_in_core})
list(FILTER mirulan_not_in_core_ui EXCLUDE REGEX "Gui|Widgets")
mirulan_link_rule(mirulan_core_ui ${mirulan_not_in_core_ui})
mirulan_link_rule(mirulan_datawriter "^mirulan_lookup")
mirulan_link_rule(mirulan-databuilder "^mirulan_lookup")
# The updater links the core alone (with libsodium for signatures and
# libcrypto for SHA-256): its logic library no GUI, the program its own
# window, but nothing of the dictionary's.
set(mirulan_not_in_updater "SQLCIPHER" "[Ss][Ss][Ll]" "[Ee][Ss][Pp][Ee][Aa][Kk]" "^mirulan_(common|lookup|shell|datawriter)")
if(TARGET mirulan_updater)
  mirulan_link_rule(mirulan_updater ${mirulan_not_in_updater} "Qt6?::Gui" "Qt6?::Widgets")
endif()
if(TARGET mirulan_update)
  mirulan_link_rule(mirulan_update ${mirulan_not_in_updater})
endif()

add_test(NAME link_rules COMMAND ${CMAKE_COMMAND} -DRULES=${MIRULAN_LINK_RULES_FILE} -P ${CMAKE_CURRENT_LIST_DIR}/CheckLinkRules.cmake)
