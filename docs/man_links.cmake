# Points each call's and constant's man page at the group page that documents
# it in full, instead of the header's page, which only lists it, and gives
# each group page a NAME line that apropos shows: the group and its brief.
# Usage: cmake -DMAN_DIR=.../man/man3 -P man_links.cmake
file(GLOB group_pages "${MAN_DIR}/kavro_*.3")
foreach(page ${group_pages})
  get_filename_component(group "${page}" NAME)
  file(STRINGS "${page}" headings REGEX "^\\.SS \"")
  foreach(heading ${headings})
    if(heading MATCHES "[ *#](KAVRO_[A-Za-z0-9_]+)[ (]")
      file(WRITE "${MAN_DIR}/${CMAKE_MATCH_1}.3" ".so man3/${group}\n")
    endif()
  endforeach()
  # Doxygen puts the brief on a line of its own after the title; one line reads better.
  file(READ "${page}" text)
  if(text MATCHES "\\.SH NAME\n([a-z_]+) \\\\- ([^\n]*)\n\\.PP\n \\\\- ([^\n]*)\\\\&\\. *\n")
    set(name_section "${CMAKE_MATCH_0}")
    set(title "${CMAKE_MATCH_2}")
    set(group_id "${CMAKE_MATCH_1}")
    set(brief "${CMAKE_MATCH_3}")
    string(TOLOWER "${title}" title)
    string(SUBSTRING "${brief}" 0 1 first)
    string(SUBSTRING "${brief}" 1 -1 rest)
    string(TOLOWER "${first}" first)
    set(line ".SH NAME\n${group_id} \\- KAVRO ${title}: ${first}${rest}\n")
    string(REPLACE "${name_section}" "${line}" text "${text}")
    file(WRITE "${page}" "${text}")
  endif()
endforeach()
